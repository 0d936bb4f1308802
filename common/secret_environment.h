#pragma once

// Platform code outside the desktop seam, as terminal.h: the build compiles
// secret_environment_linux.cpp or secret_environment_windows.cpp.
namespace qb {

// Takes the variable `name`, which holds a secret handed to the program,
// out of its environment, so that no program it starts inherits it. On
// Linux its value is also overwritten where the program's first
// environment holds it: unsetting alone leaves it there, and
// /proc/<pid>/environ shows that block for as long as the program runs.
// Read the value first: afterwards it is gone.
void ForgetSecretVariable(const char* name);

}  // namespace qb
