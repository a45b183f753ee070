#!/usr/bin/env bash
# The installed game, as a packager gets it: ctest runs one step at a time.
#   layout         DESTDIR=ROOT cmake --install BUILD_DIR; exactly the expected
#                  files, icons of the right sizes, a manual page without warnings
#   desktop_entry  desktop-file-validate on the installed entry
#   metainfo       appstreamcli validate --no-net on the installed metainfo, and
#                  validate-tree on the installed tree
#   play           the installed program, copied elsewhere, plays level 1 headless
#                  from an empty folder with the source and build trees hidden
# From the environment: APP_ID ROOT PREFIX ICON_SIZES SOURCE_DIR BUILD_DIR.
# Exits 77 (skipped) when a validator is not installed (scripts/setup.sh --test)
# or no mount namespace can be made to hide the trees.
set -euo pipefail
step=${1:?step}
share=$ROOT$PREFIX/share
fail() { echo "install check: $*" >&2; exit 1; }

png_size() {  # width x height from the PNG header
  local b
  read -r -a b < <(od -An -tu1 -j16 -N8 "$1")
  echo "$(((b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3]))x$(((b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7]))"
}

case $step in
  layout)
    rm -rf "$ROOT"
    DESTDIR=$ROOT cmake --install "$BUILD_DIR" >/dev/null || fail "cmake --install failed"
    expected=(
      "$PREFIX/bin/gemfall"
      "$PREFIX/share/applications/$APP_ID.desktop"
      "$PREFIX/share/metainfo/$APP_ID.metainfo.xml"
      "$PREFIX/share/man/man6/gemfall.6"
      "$PREFIX/share/doc/gemfall/README.md"
      "$PREFIX/share/doc/gemfall/LICENSE"
    )
    for size in $ICON_SIZES; do
      expected+=("$PREFIX/share/icons/hicolor/${size}x${size}/apps/$APP_ID.png")
    done
    for mo in "$BUILD_DIR"/locale/*/LC_MESSAGES/gemfall.mo; do
      expected+=("$PREFIX/share/locale/${mo#"$BUILD_DIR"/locale/}")
    done
    want=$(printf '%s\n' "${expected[@]}" | sort)
    got=$(cd "$ROOT" && find . ! -type d | sed 's|^\.||' | sort)
    if [[ "$want" != "$got" ]]; then
      diff <(echo "$want") <(echo "$got") >&2 || true
      fail "the installed files differ from the expected ones (< expected, > installed)"
    fi
    [[ -x $ROOT$PREFIX/bin/gemfall ]] || fail "bin/gemfall is not executable"
    for size in $ICON_SIZES; do
      icon=$share/icons/hicolor/${size}x${size}/apps/$APP_ID.png
      [[ $(png_size "$icon") == "${size}x${size}" ]] || fail "$icon is $(png_size "$icon")"
    done
    command -v groff >/dev/null || fail "groff is not installed (scripts/setup.sh --test)"
    warnings=$(groff -man -ww -z -Tutf8 "$share/man/man6/gemfall.6" 2>&1)
    [[ -z $warnings ]] || fail "the manual page: $warnings"
    echo "installed: ${#expected[@]} files as expected"
    ;;
  desktop_entry)
    command -v desktop-file-validate >/dev/null || { echo "desktop-file-validate is not installed"; exit 77; }
    desktop-file-validate "$share/applications/$APP_ID.desktop"
    echo "desktop entry valid"
    ;;
  metainfo)
    command -v appstreamcli >/dev/null || { echo "appstreamcli is not installed"; exit 77; }
    appstreamcli validate --no-net "$share/metainfo/$APP_ID.metainfo.xml"
    # The tree as a whole: the launchable's desktop entry is there.
    appstreamcli validate-tree --no-net "$ROOT$PREFIX"
    ;;
  play)
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' EXIT
    cp -a "$ROOT" "$tmp/root"
    mkdir "$tmp/home" "$tmp/cwd"
    program=$tmp/root$PREFIX/bin/gemfall
    hide=("$SOURCE_DIR")
    [[ "$BUILD_DIR/" == "$SOURCE_DIR/"* ]] || hide+=("$BUILD_DIR")
    # An empty file system over each tree, in a mount namespace of the check's
    # own: as root directly, else as root of a user namespace.
    runner=()
    for ns in "unshare -m" "unshare -rm"; do
      if $ns true 2>/dev/null; then
        read -r -a runner <<<"$ns"
        break
      fi
    done
    if ((${#runner[@]} == 0)); then
      echo "no mount namespace can be made here (unshare -m, unshare -rm) to hide the source tree"
      exit 77
    fi
    hider='n=$1; shift
      for dir in "${@:1:$n}"; do
        mount -t tmpfs hidden "$dir" && [ -z "$(ls -A "$dir")" ] || { echo "cannot hide $dir" >&2; exit 3; }
      done
      shift "$n"; cd "$0" && exec "$@"'
    set +e
    (cd "$tmp" && env -i PATH=/usr/bin:/bin HOME="$tmp/home" "${runner[@]}" bash -c "$hider" \
      "$tmp/cwd" "${#hide[@]}" "${hide[@]}" \
      "$program" --lang de --log play --level 1 --bot greedy --json \
      >"$tmp/out" 2>"$tmp/err")
    status=$?
    set -e
    if ((status != 0)); then
      cat "$tmp/err" >&2
      fail "the installed program exited with $status"
    fi
    grep -q '"level"' "$tmp/out" || { cat "$tmp/out" >&2; fail "no outcome printed"; }
    catalogue=$tmp/root$PREFIX/share/locale/de/LC_MESSAGES/gemfall.mo
    grep -qF "translations from $catalogue" "$tmp/err" ||
      { cat "$tmp/err" >&2; fail "the installed catalogues were not used"; }
    echo "the installed program played level 1 with ${hide[*]} hidden:"
    cat "$tmp/out"
    ;;
  *) fail "unknown step $step" ;;
esac
