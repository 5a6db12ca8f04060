// Which interfaces the routing tables give a default route through, from
// tables laid out as the kernel writes them.
#include "DefaultRoutes.h"

#include <QtTest>

using namespace mirulan;

namespace {

// Tab-separated titles, as in the rows below. A table holding nothing but this line must yield no
// interface.
const QByteArray kIpv4Header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
// Destination and mask are both zero, so the route matches any address. Flags 0003 set the up bit
// 0001 and the gateway bit 0002.
const QByteArray kIpv4Default = "eth0\t00000000\t0100000A\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
const QByteArray kIpv4Subnet = "eth0\t0000000A\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
const QByteArray kIpv6Default = "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                                "fd000000000000000000000000000001 00000400 00000004 00000000 00000003     veth1\n";
// The prefix length is hexadecimal: 40 means /64, where a default route has 00.
const QByteArray kIpv6Subnet = "fd000000000000000000000000000000 40 00000000000000000000000000000000 00 "
                               "00000000000000000000000000000000 00000100 00000001 00000000 00000001     veth1\n";
// Destination and prefix look like a real default, but flags 00200200 leave the up bit 00000001
// clear.
const QByteArray kIpv6Unreachable = "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                                    "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n";

} // namespace

class TestDefaultRoutes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void interfaces_data()
    {
        QTest::addColumn<QByteArray>("ipv4");
        QTest::addColumn<QByteArray>("ipv6");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("IPv4 default") << kIpv4Header + kIpv4Subnet + kIpv4Default << QByteArray()
                                      << QStringList{"eth0"};
        QTest::newRow("IPv6 only") << kIpv4Header << kIpv6Subnet + kIpv6Default << QStringList{"veth1"};
        // The IPv6 default is listed twice, yet veth1 is expected once. Names from the IPv4 table
        // come first.
        QTest::newRow("both, each named once")
            << kIpv4Header + kIpv4Default << kIpv6Default + kIpv6Default << QStringList{"eth0", "veth1"};
        QTest::newRow("subnets only") << kIpv4Header + kIpv4Subnet << kIpv6Subnet << QStringList{};
        QTest::newRow("the kernel's unreachable default") << kIpv4Header << kIpv6Unreachable << QStringList{};
        // Turns flags 0003 into 0002, which clears the up bit and leaves destination and mask
        // those of a default. The tabs in the pattern make it match a whole field, and the change
        // is made on a copy because the constant is shared by the other rows.
        QTest::newRow("a route that is down")
            << kIpv4Header + QByteArray(kIpv4Default).replace("\t0003\t", "\t0002\t") << QByteArray() << QStringList{};
        QTest::newRow("tables that could not be read") << QByteArray() << QByteArray() << QStringList{};
    }

    void interfaces()
    {
        QFETCH(QByteArray, ipv4);
        QFETCH(QByteArray, ipv6);
        QTEST(defaultRouteInterfaces(ipv4, ipv6), "expected");
    }
};

QTEST_GUILESS_MAIN(TestDefaultRoutes)
#include "tst_defaultroutes.moc"
