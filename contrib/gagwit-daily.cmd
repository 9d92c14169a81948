@echo off
rem Writes the day's bulletin of the board whose folder is the current one: gagwit-check first,
rem whose report of what needs a look is kept, then gagwit, on the configuration %1. Each entry of
rem gagwit.log, in that folder, starts with the date and time, in the form the machine's
rem locale gives %DATE% and %TIME%. Scheduled as README.txt shows.
>> gagwit.log echo %DATE% %TIME%
"%~dp0gagwit-check.exe" --strict --quiet %1 >> gagwit.log 2>&1
"%~dp0gagwit.exe" %1 >> gagwit.log 2>&1
