/*
 * Passes the command line on and returns the result as exit code.
 */
#include "App/AppDelegate.h"

int main(int argc, char** argv)
{
    return AppDelegate::runApplication(argc, argv);
}
