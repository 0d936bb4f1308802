@echo off
rem Loomwright v1.3.2
rem This script will build unsigned Android app
set "JAVA_HOME=C:\Program Files\Java\jdk1.8\"
set "path=%path%;C:\ant\bin"
call ant clean release
if defined LOOMWRIGHT_KEY_STORE_PASSWORD set LOOMWRIGHT_KEY_STORE_PASSWORD=
if defined LOOMWRIGHT_KEY_ALIAS_PASSWORD set LOOMWRIGHT_KEY_ALIAS_PASSWORD=
