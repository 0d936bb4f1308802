@echo off
rem Loomwright v1.3.2
rem This script will build unsigned Android app
set "JAVA_HOME=C:\Program Files\Java\jdk1.8\"
set "path=%path%;C:\ant\bin"
if not defined LOOMWRIGHT_SIGNING_FILE goto build
call ant -propertyfile "%%LOOMWRIGHT_SIGNING_FILE%%" clean release
del "%LOOMWRIGHT_SIGNING_FILE%"
set LOOMWRIGHT_SIGNING_FILE=
goto :eof
:build
ant clean release
