#include "caldav/caldavclient.h"
#include "caldav/calendardiscovery.h"
#include "caldav/eventwrite.h"
#include "caldav/synccollection.h"
#include "tests/notice/scriptedserver.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

// What a Radicale server cannot be made to answer (a server error, XML that does not parse, a redirect loop, a
// connection that breaks, a PUT answered without an ETag) comes from a scripted server.

namespace {

template <class Job> std::unique_ptr<Job> finished(Job *job)
{
    std::unique_ptr<Job> owned(job);
    QSignalSpy spy(job, &CalDavJob::finished);
    if (!spy.wait(10000))
        qWarning("a CalDAV job did not finish in 10 s");
    return owned;
}

QByteArray reply(const QByteArray &statusLine, const QByteArray &body, const QByteArray &headers = {})
{
    return "HTTP/1.1 " + statusLine + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n" + headers
           + "\r\n" + body;
}

QByteArray multistatus(const QByteArray &inner)
{
    return reply("207 Multi-Status", "<d:multistatus xmlns:d=\"DAV:\">" + inner + "</d:multistatus>",
                 "Content-Type: application/xml\r\n");
}

} // namespace

class TestCalDavClient : public QObject
{
    Q_OBJECT

private slots:
    void vetsAddresses_data();
    void vetsAddresses();
    void refusedAddressSendsNothing();
    void redirectElsewhereInClearIsRefused();
    void failuresOfTheServer_data();
    void failuresOfTheServer();
    void truncatedSyncIsContinued();
    void putTellsNewEtag_data();
    void putTellsNewEtag();
    void endsQuietly_data();
    void endsQuietly();
};

void TestCalDavClient::vetsAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("insecureAllowed");
    QTest::addColumn<CalDavError>("expected");
    QTest::newRow("https") << "https://dav.example.org/" << false << CalDavError::None;
    QTest::newRow("http to 127.0.0.1") << "http://127.0.0.1:5232/" << false << CalDavError::None;
    QTest::newRow("http to 127.8.9.10") << "http://127.8.9.10/" << false << CalDavError::None;
    QTest::newRow("http to ::1") << "http://[::1]:5232/" << false << CalDavError::None;
    QTest::newRow("http to localhost") << "http://localhost/" << false << CalDavError::None;
    QTest::newRow("http to another machine") << "http://dav.example.org/" << false << CalDavError::InsecureAddress;
    QTest::newRow("http to a LAN address") << "http://192.168.1.2/" << false << CalDavError::InsecureAddress;
    QTest::newRow("loopback-looking host name")
        << "http://127.0.0.1.example.org/" << false << CalDavError::InsecureAddress;
    QTest::newRow("localhost-looking host name")
        << "http://localhost.example.org/" << false << CalDavError::InsecureAddress;
    QTest::newRow("http, allowed") << "http://dav.example.org/" << true << CalDavError::None;
    QTest::newRow("other scheme") << "ftp://dav.example.org/" << true << CalDavError::InvalidAddress;
    QTest::newRow("no host") << "https:///calendars/" << false << CalDavError::InvalidAddress;
    QTest::newRow("empty") << "" << false << CalDavError::InvalidAddress;
}

void TestCalDavClient::vetsAddresses()
{
    QFETCH(QString, address);
    QFETCH(bool, insecureAllowed);
    QFETCH(CalDavError, expected);
    CalDavClient client;
    client.setInsecureHttpAllowed(insecureAllowed);
    QCOMPARE(client.addressError(QUrl(address)), expected);
}

void TestCalDavClient::refusedAddressSendsNothing()
{
    CalDavClient client;
    client.setCredentials(QStringLiteral("alice"), QStringLiteral("secret"));
    auto discovery = finished(client.discover(QUrl(QStringLiteral("http://192.0.2.1/dav/"))));
    QCOMPARE(discovery->error(), CalDavError::InsecureAddress);
    QCOMPARE(client.requestCount(), 0);
}

void TestCalDavClient::redirectElsewhereInClearIsRefused()
{
    ScriptedServer server;
    server.add(reply("301 Moved Permanently", {}, "Location: http://192.0.2.1/dav/\r\n"));
    CalDavClient client;
    client.setCredentials(QStringLiteral("alice"), QStringLiteral("secret"));
    auto sync =
        finished(client.syncCollection(QUrl(QStringLiteral("http://127.0.0.1:%1/cal/").arg(server.port())), QString()));
    QCOMPARE(sync->error(), CalDavError::InsecureAddress);
    QCOMPARE(client.requestCount(), 1);
}

void TestCalDavClient::failuresOfTheServer_data()
{
    QTest::addColumn<QList<QByteArray>>("replies");
    QTest::addColumn<CalDavError>("expected");
    QTest::newRow("server error") << QList<QByteArray>{reply("500 Internal Server Error", "boom")}
                                  << CalDavError::ServerError;
    QTest::newRow("bad gateway") << QList<QByteArray>{reply("502 Bad Gateway", {})} << CalDavError::ServerError;
    QTest::newRow("no calendar there") << QList<QByteArray>{reply("404 Not Found", {})} << CalDavError::NotACalendar;
    QTest::newRow("bad request") << QList<QByteArray>{reply("400 Bad Request", {})} << CalDavError::Rejected;
    QTest::newRow("html instead of xml") << QList<QByteArray>{reply("207 Multi-Status", "<html>Login</html>")}
                                         << CalDavError::ProtocolError;
    QTest::newRow("xml cut short") << QList<QByteArray>{reply("207 Multi-Status", "<multistatus xmlns=\"DAV:\">")}
                                   << CalDavError::ProtocolError;
    QTest::newRow("no sync token") << QList<QByteArray>{multistatus({})} << CalDavError::ProtocolError;
    const QByteArray cutShort = multistatus("<d:response><d:href>/cal/</d:href><d:status>HTTP/1.1 507 Insufficient "
                                            "Storage</d:status></d:response><d:sync-token>t1</d:sync-token>");
    QTest::newRow("cut short at the same token again")
        << QList<QByteArray>{cutShort, cutShort} << CalDavError::ProtocolError;
    const QByteArray loop = reply("302 Found", {}, "Location: /cal/\r\n");
    QTest::newRow("redirect loop") << QList<QByteArray>(6, loop) << CalDavError::ProtocolError;
    QTest::newRow("connection breaks mid-answer")
        << QList<QByteArray>{"HTTP/1.1 207 Multi-Status\r\nContent-Length: 500\r\n\r\n<d:multistatus"}
        << CalDavError::ConnectionLost;
}

void TestCalDavClient::failuresOfTheServer()
{
    QFETCH(QList<QByteArray>, replies);
    QFETCH(CalDavError, expected);
    ScriptedServer server;
    for (qsizetype i = 0; i < replies.size(); ++i)
        server.add(replies.at(i), expected == CalDavError::ConnectionLost);
    CalDavClient client;
    auto sync =
        finished(client.syncCollection(QUrl(QStringLiteral("http://127.0.0.1:%1/cal/").arg(server.port())), QString()));
    QCOMPARE(sync->error(), expected);
    QCOMPARE(client.requestCount(), int(replies.size()));
}

void TestCalDavClient::truncatedSyncIsContinued()
{
    // RFC 6578: the calendar itself with 507 says that more changes follow for the new token.
    ScriptedServer server;
    server.add(multistatus("<d:response><d:href>/cal/</d:href><d:status>HTTP/1.1 507 Insufficient Storage"
                           "</d:status></d:response><d:response><d:href>/cal/1.ics</d:href><d:propstat><d:prop>"
                           "<d:getetag>\"1\"</d:getetag></d:prop><d:status>HTTP/1.1 200 OK</d:status>"
                           "</d:propstat></d:response><d:sync-token>t1</d:sync-token>"));
    server.add(multistatus("<d:response><d:href>/cal/2.ics</d:href><d:status>HTTP/1.1 404 Not Found</d:status>"
                           "</d:response><d:sync-token>t2</d:sync-token>"));
    CalDavClient client;
    auto sync = finished(client.syncCollection(QUrl(QStringLiteral("http://127.0.0.1:%1/cal").arg(server.port())),
                                               QStringLiteral("t0")));
    QCOMPARE(sync->error(), CalDavError::None);
    QCOMPARE(client.requestCount(), 2);
    QCOMPARE(sync->changed().size(), 1);
    QCOMPARE(sync->changed().first().href, QStringLiteral("/cal/1.ics"));
    QCOMPARE(sync->removed(), QStringList{QStringLiteral("/cal/2.ics")});
    QCOMPARE(sync->syncToken(), QStringLiteral("t2"));
}

void TestCalDavClient::putTellsNewEtag_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("etag");
    QTest::newRow("with an ETag") << reply("201 Created", {}, "ETag: \"v2\"\r\n") << QStringLiteral("\"v2\"");
    QTest::newRow("without an ETag: fetch again") << reply("204 No Content", {}) << QString();
}

void TestCalDavClient::putTellsNewEtag()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, etag);
    ScriptedServer server;
    server.add(answer);
    CalDavClient client;
    client.setCredentials(QStringLiteral("alice"), QStringLiteral("secret"));
    const QByteArray ics = "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n";
    auto put = finished(client.putEvent(
        QUrl(QStringLiteral("http://alice:secret@127.0.0.1:%1/cal/1.ics").arg(server.port())), ics, QString()));
    QCOMPARE(put->error(), CalDavError::None);
    QCOMPARE(put->etag(), etag);

    QCOMPARE(server.requests().size(), 1);
    const QByteArray request = server.requests().first();
    QVERIFY2(request.startsWith("PUT /cal/1.ics HTTP/1.1\r\n"), request.constData());
    QVERIFY(request.contains("\r\nIf-None-Match: *\r\n"));
    QVERIFY(request.contains("\r\nAuthorization: Basic " + QByteArray("alice:secret").toBase64() + "\r\n"));
    // Servers such as Radicale's own read no chunked body.
    QVERIFY(request.contains("\r\nContent-Length: " + QByteArray::number(ics.size()) + "\r\n"));
    QVERIFY(!request.contains("Transfer-Encoding"));
}

void TestCalDavClient::endsQuietly_data()
{
    QTest::addColumn<bool>("deleteClient");
    QTest::newRow("job deleted") << false;
    QTest::newRow("client deleted") << true;
}

// The program may quit, or drop an operation, while a request waits for its answer: no signal follows, and
// nothing is left that could touch what is gone.
void TestCalDavClient::endsQuietly()
{
    QFETCH(bool, deleteClient);
    ScriptedServer server; // answers nothing
    auto client = std::make_unique<CalDavClient>();
    SyncCollection *sync =
        client->syncCollection(QUrl(QStringLiteral("http://127.0.0.1:%1/cal/").arg(server.port())), QString());
    QSignalSpy spy(sync, &CalDavJob::finished);
    QTRY_COMPARE_WITH_TIMEOUT(server.requests().size(), 1, 10000);
    if (deleteClient)
        client.reset();
    else
        delete sync;
    QTRY_COMPARE_WITH_TIMEOUT(server.closedConnections(), 1, 10000);
    QCOMPARE(spy.count(), 0);
}

QTEST_GUILESS_MAIN(TestCalDavClient)
#include "tst_caldavclient.moc"
