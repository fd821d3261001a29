/*
 * Passes the arguments on and returns shell_main's result as exit status.
 */
#include "app/shell_main.h"

int main(int argc, char** argv) { return app::shell_main(argc, argv); }
