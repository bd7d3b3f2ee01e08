#include "Startup.h"
#include "TApplication.h"
#include "UnitMain.h"

int main(int argc, char *argv[]) {
    if (const std::optional<int> status = HandleCommandLine(argc, argv))
        return *status;
    TDisplayGuard displayGuard;
    TApplication application(argc, argv);
    displayGuard.Release();
    TForm1 Form1;
    Form1.ShowAtDesignedPlace();
    application.exec();
    return 0;
}
