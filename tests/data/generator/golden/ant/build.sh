#!/bin/sh
# Loomwright v1.3.2
# This script will build unsigned Android app
JAVA_HOME='/usr/lib/jvm/java-17/'
export JAVA_HOME
PATH='/usr/share/ant/bin':"$PATH"
export PATH
set -- clean release
if [ -n "${LOOMWRIGHT_KEY_STORE_PASSWORD:-}" ]; then set -- "$@" "-Dkey.store.password=$LOOMWRIGHT_KEY_STORE_PASSWORD"; fi
if [ -n "${LOOMWRIGHT_KEY_ALIAS_PASSWORD:-}" ]; then set -- "$@" "-Dkey.alias.password=$LOOMWRIGHT_KEY_ALIAS_PASSWORD"; fi
ant "$@"
status=$?
if [ -t 0 ]; then printf '%s' 'Press Enter to close this window. '; read -r answer; fi
exit $status
