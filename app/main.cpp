#include "TApplication.h"
#include "UnitMain.h"

int main(int argc, char *argv[]) {
    TApplication application(argc, argv);
    TForm1 Form1;
    Form1.ShowAtDesignedPlace();
    application.exec();
    return 0;
}
