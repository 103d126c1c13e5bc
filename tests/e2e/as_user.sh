# Running the program as an ordinary user, for the end-to-end tests whose point needs
# permissions that root would ignore. Source after lib.sh and e2e_init:
#
#   source "$(dirname "$0")/as_user.sh"
#   e2e_as_user_init                  # writes the wrapper, sets E2E_USER_BIN, E2E_USER_OWNER
#   mkdir DIR; chown "$E2E_USER_OWNER" DIR
#   E2E_BIN="$E2E_USER_BIN" e2e_start --dir DIR
#
# As root the wrapper runs korvelda as nobody:nogroup through setpriv; as any other user it
# runs it as that user. $E2E_DIR is opened for others to pass through (not to read).

e2e_as_user_init() {
    E2E_USER_BIN="$E2E_DIR/as-user.sh"
    chmod 711 "$E2E_DIR"
    if [ "$(id -u)" = 0 ]; then
        # libfaketime's shared state, made by root, cannot be opened by nobody: the library
        # is loaded afresh once the user has changed.
        cat > "$E2E_USER_BIN" <<USER
#!/bin/sh
preload="\$LD_PRELOAD"
exec env -u LD_PRELOAD -u FAKETIME_SHARED setpriv --reuid=nobody --regid=nogroup \\
    --clear-groups -- env LD_PRELOAD="\$preload" "$E2E_BIN" "\$@"
USER
        E2E_USER_OWNER="nobody:nogroup"
    else
        printf '#!/bin/sh\nexec %q "$@"\n' "$E2E_BIN" > "$E2E_USER_BIN"
        E2E_USER_OWNER="$(id -u):$(id -g)"
    fi
    chmod 755 "$E2E_USER_BIN"
}
