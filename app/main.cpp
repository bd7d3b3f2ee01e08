#include "Startup.h"
#include "TApplication.h"
#include "Translations.h"
#include "UnitMain.h"

#include <QByteArray>

#include <vector>

int main(int argc, char *argv[]) {
    if (const std::optional<int> status = HandleCommandLine(argc, argv))
        return *status;
    // The platform chosen here goes to Qt as "-platform", after the program's own name, so that
    // the environment handed on stays as the user left it.
    QByteArray platform = ChosenPlatform(argc, argv);
    char platformOption[] = "-platform";
    std::vector<char *> arguments(argv, argv + argc);
    if (!platform.isEmpty())
        arguments.insert(arguments.begin() + 1, {platformOption, platform.data()});
    arguments.push_back(nullptr);
    int count = static_cast<int>(arguments.size()) - 1;

    TDisplayGuard displayGuard;
    TApplication application(count, arguments.data());
    displayGuard.Release();
    const TTranslations translations;
    TForm1 Form1;
    Form1.ShowAtDesignedPlace();
    application.exec();
    return 0;
}
