#!/bin/sh
# Loomwright v1.3.2
# This script will build unsigned Android app
JAVA_HOME='/opt/it'\''s $HOME/'
export JAVA_HOME
PATH='/opt/a`b`':"$PATH"
export PATH
set -- clean release
if [ -n "${LOOMWRIGHT_SIGNING_FILE:-}" ]; then set -- -propertyfile "$LOOMWRIGHT_SIGNING_FILE" "$@"; trap 'rm -f -- "$LOOMWRIGHT_SIGNING_FILE"; exit 129' HUP INT TERM; fi
ant "$@"
status=$?
if [ -n "${LOOMWRIGHT_SIGNING_FILE:-}" ]; then rm -f -- "$LOOMWRIGHT_SIGNING_FILE"; fi
unset LOOMWRIGHT_SIGNING_FILE
if [ -t 0 ]; then printf '%s' 'Press Enter to close this window. '; read -r answer; fi
exit $status
