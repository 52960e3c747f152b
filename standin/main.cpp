#include "standin/StandinServer.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QTextStream>

// The stand-in back-end as a program, for the demo: it listens on 127.0.0.1
// and prints the port and the demo accounts.
int main(int argc, char *argv[])
{
    // The server renders PDFs with Qt's painting, which needs no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on (0: any free port)."),
                                  QStringLiteral("port"), QStringLiteral("0"));
    parser.addOption(portOption);
    parser.process(application);

    standin::StandinServer server;
    const quint16 port = server.start(parser.value(portOption).toUShort());
    QTextStream out(stdout);
    if (port == 0) {
        QTextStream(stderr) << "velmor-standin: cannot listen on 127.0.0.1\n";
        return 1;
    }
    out << "VELMOR_STANDIN_PORT=" << port << Qt::endl;
    out << "Comptes de démonstration :" << Qt::endl;
    for (const standin::User &user : std::as_const(server.practice().users))
        out << "  " << user.role.leftJustified(16) << user.userName.leftJustified(16) << user.password << Qt::endl;
    return QGuiApplication::exec();
}
