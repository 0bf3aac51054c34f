// Entry of every test executable: a Qt application object (offscreen for window tests), the
// shipped data folder of the build, then GoogleTest.
#include <gtest/gtest.h>

#ifdef BALANCE_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("BALANCE_DATA_DIR"))
        qputenv("BALANCE_DATA_DIR", BALANCE_TEST_DATA_DIR);
    ::testing::InitGoogleTest(&argc, argv);
    TestApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
