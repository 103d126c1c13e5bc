# Running the program as an ordinary user, for the end-to-end tests whose point needs
# permissions that root would ignore. Source after lib.sh and e2e_init:
#
#   source "$(dirname "$0")/as_user.sh"
#   e2e_as_user_init || e2e_skip_step "what is not tested"   # or: || exit 0 for a whole test
#   mkdir "$E2E_USER_DIR/data"; chown "$E2E_USER_OWNER" "$E2E_USER_DIR/data"
#   E2E_BIN="$E2E_USER_BIN" e2e_start --dir "$E2E_USER_DIR/data"
#   e2e_as_user "$E2E_USER_PROGRAM" --list ...               # a command line, as the user
#
# As root the user is nobody:nogroup (through setpriv); as any other user it is that user.
# Nothing the user runs or reads lies in the checkout or below $E2E_DIR, whose parents it may
# not be allowed to enter (a home of mode 0700, TMPDIR inside one): the program and its
# helper are copied into $E2E_USER_DIR, a fresh directory under /tmp that the user may pass
# through (mode 0711; not list). Data directories the user works in go there too. When the
# user cannot run the copy even so, e2e_as_user_init says why and returns 1.

E2E_USER_DIR=""

e2e_as_user_cleanup() {
    if [ -n "$E2E_USER_DIR" ]; then
        chmod -R u+rwx "$E2E_USER_DIR" 2>/dev/null
        rm -rf "$E2E_USER_DIR"
    fi
    e2e_cleanup
}

# e2e_as_user CMD ARG...: runs CMD as the user.
e2e_as_user() {
    if [ "$(id -u)" = 0 ]; then
        setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$@"
    else
        "$@"
    fi
}

# e2e_skip_step WHAT: says, where the test's output shows it, that WHAT is not tested here.
e2e_skip_step() {
    echo "SKIP ($E2E_NAME): $*" >&2
}

# Sets E2E_USER_DIR, E2E_USER_PROGRAM (the copied korvelda), E2E_USER_BIN (a wrapper that
# runs it as the user under e2e_start's libfaketime) and E2E_USER_OWNER (for chown).
e2e_as_user_init() {
    if [ "$(id -u)" = 0 ] && ! command -v setpriv >/dev/null; then
        echo "SKIP ($E2E_NAME): setpriv is not installed, nothing runs as an ordinary user" >&2
        return 1
    fi
    E2E_USER_DIR="$(mktemp -d /tmp/korvelda-user.XXXXXX)" || return 1
    trap e2e_as_user_cleanup EXIT
    chmod 711 "$E2E_USER_DIR"
    mkdir -m 755 "$E2E_USER_DIR/bin"
    # The program and the helper programs it runs from beside itself.
    local program
    for program in "$E2E_BIN" "$(dirname "$E2E_BIN")"/korvelda-*; do
        [ -f "$program" ] && [ -x "$program" ] && cp "$program" "$E2E_USER_DIR/bin/"
    done
    chmod 755 "$E2E_USER_DIR"/bin/*
    E2E_USER_PROGRAM="$E2E_USER_DIR/bin/$(basename "$E2E_BIN")"
    E2E_USER_BIN="$E2E_USER_DIR/bin/as-user.sh"
    if [ "$(id -u)" = 0 ]; then
        # libfaketime's shared state, made by root, cannot be opened by nobody: the library
        # is loaded afresh once the user has changed.
        cat > "$E2E_USER_BIN" <<USER
#!/bin/sh
preload="\$LD_PRELOAD"
exec env -u LD_PRELOAD -u FAKETIME_SHARED setpriv --reuid=nobody --regid=nogroup \\
    --clear-groups -- env LD_PRELOAD="\$preload" "$E2E_USER_PROGRAM" "\$@"
USER
        E2E_USER_OWNER="nobody:nogroup"
    else
        printf '#!/bin/sh\nexec %q "$@"\n' "$E2E_USER_PROGRAM" > "$E2E_USER_BIN"
        E2E_USER_OWNER="$(id -u):$(id -g)"
    fi
    chmod 755 "$E2E_USER_BIN"
    if ! e2e_as_user "$E2E_USER_PROGRAM" --version >/dev/null 2>&1; then
        echo "SKIP ($E2E_NAME): the user cannot run $E2E_USER_PROGRAM" \
             "(is /tmp closed to it?)" >&2
        return 1
    fi
}
