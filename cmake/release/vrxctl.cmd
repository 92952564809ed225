@echo off
rem vrxctl over the bridge beside this file. The bridge finds the engine through the registry:
rem import register-simulator.reg first to use the simulator (see INSTALL.txt). JAVA_HOME, when
rem set, chooses the JVM; it must match the DLLs (a 32-bit JVM for the win32 package).
setlocal
set "java=java"
if defined JAVA_HOME set "java=%JAVA_HOME%\bin\java"
"%java%" "-Dvrx.bridge=%~dp0vrxbridge.dll" -cp "%~dp0vrxhost.jar" com.qel.sysmgt.raidmgr.vrxctl.Vrxctl %*
exit /b %ERRORLEVEL%
