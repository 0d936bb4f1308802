#!/bin/sh
# Loomwright v1.3.2
# This script will build unsigned Android app
JAVA_HOME='/usr/lib/jvm/java-17/'
export JAVA_HOME
PATH='/usr/share/ant/bin':"$PATH"
export PATH
ant clean release
status=$?
unset LOOMWRIGHT_KEY_STORE_PASSWORD LOOMWRIGHT_KEY_ALIAS_PASSWORD
if [ -t 0 ]; then printf '%s' 'Press Enter to close this window. '; read -r answer; fi
exit $status
