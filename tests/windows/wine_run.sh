#!/bin/sh
# Runs the Windows layer checks under Wine, headless, in a prefix of its own.
#
#   wine_run.sh prefix   <dir>         makes a fresh prefix in <dir>/prefix
#   wine_run.sh platform <dir> <exe>   runs the checks of <exe> in it
#   wine_run.sh cleanup  <dir>         stops the prefix's wineserver, removes <dir>
#
# WINE and WINESERVER name the launcher and server (default: Debian's wine64).
set -eu

WINE=${WINE:-/usr/lib/wine/wine64}
WINESERVER=${WINESERVER:-/usr/lib/wine/wineserver}

mode=$1
dir=$2

# No display: Wine must never try to open windows on the desktop of the
# person running the tests. No Mono/Gecko downloads either.
unset DISPLAY WAYLAND_DISPLAY
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX="$dir/prefix"

case "$mode" in
  prefix)
    if [ -d "$WINEPREFIX" ]; then "$WINESERVER" -k 2>/dev/null || true; fi
    rm -rf "$dir"
    mkdir -p "$dir"
    start=$(date +%s)
    "$WINE" wineboot -i </dev/null
    "$WINESERVER" -w
    echo "prefix ready in $(( $(date +%s) - start )) s: $("$WINE" --version 2>/dev/null)"
    ;;
  platform)
    exe=$3
    "$WINE" "$exe" </dev/null
    # A password protected for one user does not unprotect for another:
    # Wine derives the user's key from the user name, which it takes from
    # USER/LOGNAME. The value is still recognised as a protected one, so the
    # other user reads no password at all (not its bytes as plain Base64).
    plain='pass word&%PATH%^'
    plain64=$(printf '%s' "$plain" | base64 -w0)
    stored=$("$WINE" "$exe" --protect "$plain" </dev/null | tr -d '\r')
    same=$("$WINE" "$exe" --read "$stored" </dev/null | tr -d '\r')
    other=$(USER=qbotheruser LOGNAME=qbotheruser "$WINE" "$exe" --read "$stored" </dev/null | tr -d '\r')
    status=0
    if [ "$same" != "protected:$plain64" ]; then
      echo "FAIL [other user] same user reads [$same], want [protected:$plain64]"; status=1
    fi
    if [ "$other" != "plain:" ]; then
      echo "FAIL [other user] another user reads [$other], want nothing [plain:]"; status=1
    fi
    if [ "$other" = "plain:$plain64" ] || printf '%s' "${other#plain:}" | base64 -d 2>/dev/null | grep -qF "$plain"; then
      echo "FAIL [other user] another user reads the password"; status=1
    fi
    [ $status -eq 0 ] && echo "-- other user: value does not read as the password"
    # Leave no server shutting down behind: a client of the next test that
    # meets it going away fails at once without a word.
    "$WINESERVER" -w
    exit $status
    ;;
  cleanup)
    "$WINESERVER" -k 2>/dev/null || true
    rm -rf "$dir"
    ;;
  *)
    echo "unknown mode $mode" >&2
    exit 2
    ;;
esac
