#!/bin/sh
# make install and make uninstall: whatever the install() rules of CMakeLists.txt name, so a
# new rule needs nothing here.
#
#   sh scripts/install.sh install   BUILD PREFIX [DESTDIR]
#   sh scripts/install.sh uninstall BUILD PREFIX [DESTDIR]
#
# install runs `cmake --install BUILD --strip` and keeps, in BUILD/installed/, the record of
# what it put under DESTDIR/PREFIX: every file, and every directory that was not there
# before. uninstall removes exactly those for the same PREFIX and DESTDIR (a directory only
# once it is empty), so a DESTDIR ends as it was. Without a record (the build directory was
# cleaned), the files are those the rules install today, and only their own korvelda
# directories go with them.
set -eu
action="$1" build="$2" prefix="$3" destdir="${4:-}"
case "$prefix" in /*) ;; *) echo "install.sh: PREFIX must be an absolute path" >&2; exit 2 ;; esac
case "$destdir" in "" | /*) ;; *) destdir="$(pwd)/$destdir" ;; esac

# Lists are one path a line, so that a path may hold spaces.
nl='
'
IFS="$nl"

# One record for each DESTDIR and PREFIX.
record="$build/installed/$(printf '%s' "$destdir|$prefix" | cksum | cut -d' ' -f1).txt"

# The files the rules install under PREFIX, one a line (tried in a directory of our own).
installed_files() {
    stage="$(mktemp -d)"
    if ! DESTDIR="$stage" cmake --install "$build" --prefix "$prefix" >/dev/null; then
        rm -rf "$stage"
        return 1
    fi
    (cd "$stage" && find . ! -type d | sed 's/^\.//' | sort)
    rm -rf "$stage"
}

case "$action" in
install)
    files="$(installed_files)"
    made=""
    for file in $files; do
        dir="$(dirname "$file")"
        while [ "$dir" != / ] && [ ! -d "$destdir$dir" ]; do
            case "$nl$made$nl" in *"$nl$dir$nl"*) ;; *) made="$made$nl$dir" ;; esac
            dir="$(dirname "$dir")"
        done
    done
    DESTDIR="$destdir" cmake --install "$build" --prefix "$prefix" --strip
    mkdir -p "$build/installed"
    {
        echo "# korvelda installed under DESTDIR=$destdir PREFIX=$prefix"
        for file in $files; do echo "file $file"; done
        # Deepest first, as they are removed.
        for dir in $made; do echo "dir $dir"; done | awk '{ print length($0), $0 }' \
            | sort -rn | cut -d' ' -f2-
    } > "$record"
    ;;
uninstall)
    if [ -f "$record" ]; then
        entries="$(grep -v '^#' "$record")"
    else
        if [ ! -f "$build/cmake_install.cmake" ]; then
            echo "install.sh: $build holds neither a record of an install nor a build;" \
                 "build it (make) and run make uninstall again" >&2
            exit 1
        fi
        echo "no record of an install under DESTDIR=$destdir PREFIX=$prefix in $build:" \
             "removing the files the install puts there" >&2
        files="$(installed_files)"
        entries="$(echo "$files" | sed 's/^/file /')"
        for file in $(echo "$entries" | cut -d' ' -f2-); do
            dir="$(dirname "$file")"
            case "$dir" in */korvelda) entries="$entries
dir $dir" ;; esac
        done
    fi
    echo "$entries" | while IFS=' ' read -r kind path; do
        [ -n "$path" ] || continue
        case "$kind" in
        file)
            if [ -e "$destdir$path" ] || [ -L "$destdir$path" ]; then
                echo "-- Removing: $destdir$path"
                rm -f "$destdir$path"
            fi
            ;;
        dir) [ -d "$destdir$path" ] && rmdir "$destdir$path" 2>/dev/null || true ;;
        esac
    done
    rm -f "$record"
    rmdir "$build/installed" 2>/dev/null || true
    ;;
*)
    echo "usage: install.sh install|uninstall BUILD PREFIX [DESTDIR]" >&2
    exit 2
    ;;
esac
