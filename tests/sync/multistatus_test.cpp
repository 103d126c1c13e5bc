/*
 * Checks that parseMultistatus() turns a WebDAV reply into responses with a decoded path, a
 * status, an ETag and calendar data, and that it refuses what is no such reply. Each test keeps
 * the returned variant in a local or looks at it at once, and parsedOk() gives a reference into it
 * for the checks that follow. hrefPath() is also tested by itself.
 */
#include "sync/multistatus.hpp"

#include <gtest/gtest.h>

#include <string>

namespace korvelda::sync {
namespace {

// The reference points into parsed, which must outlive it; callers therefore keep the variant in a
// local. On an error the test is marked failed and an empty static result is returned, so the
// caller's ASSERT on the number of responses stops it before it indexes into nothing.
const Multistatus& parsedOk(const std::variant<Multistatus, MultistatusError>& parsed) {
    if (const auto* e = std::get_if<MultistatusError>(&parsed)) {
        ADD_FAILURE() << e->message;
        static const Multistatus none;
        return none;
    }
    return std::get<Multistatus>(parsed);
}

TEST(Multistatus, ReadsASyncCollectionReply) {
    const auto parsed = parseMultistatus(R"(<?xml version="1.0"?>
<multistatus xmlns="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav">
  <response>
    <href>/cal/me/k/a%20b.ics</href>
    <propstat><prop><getetag>"e1"</getetag></prop><status>HTTP/1.1 200 OK</status></propstat>
    <propstat><prop><C:calendar-data/></prop><status>HTTP/1.1 404 Not Found</status></propstat>
  </response>
  <response><href>https://dav.example.org/cal/me/k/gone.ics</href>
    <status>HTTP/1.1 404 Not Found</status></response>
  <sync-token>http://radicale.org/ns/sync/42</sync-token>
</multistatus>)");
    const Multistatus& ms = parsedOk(parsed);
    ASSERT_EQ(ms.responses.size(), 2u);
    // %20 is decoded to a space, and the absolute URL of the second response is cut to its path,
    // so both can be compared with plain paths.
    EXPECT_EQ(ms.responses[0].href, "/cal/me/k/a b.ics");
    // The second propstat, a 404 for the calendar data, changes neither the status of the response
    // nor the ETag, and its empty element does not count as data.
    EXPECT_EQ(ms.responses[0].status, 200);
    EXPECT_EQ(ms.responses[0].etag, "\"e1\"");
    EXPECT_FALSE(ms.responses[0].calendarData);
    EXPECT_EQ(ms.responses[1].href, "/cal/me/k/gone.ics");
    EXPECT_EQ(ms.responses[1].status, 404);
    EXPECT_EQ(ms.syncToken, "http://radicale.org/ns/sync/42");
}

TEST(Multistatus, ReadsAListingAndCalendarDataWithAnyPrefixes) {
    const auto parsed = parseMultistatus(
        "<d:multistatus xmlns:d='DAV:' xmlns:cal='urn:ietf:params:xml:ns:caldav'>"
        "<d:response><d:href>/k/</d:href><d:propstat><d:prop><d:resourcetype><d:collection/>"
        "<cal:calendar/></d:resourcetype><d:sync-token>tok</d:sync-token></d:prop>"
        "<d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>"
        "<d:response><d:href>/k/1.ics</d:href><d:propstat><d:prop><d:getetag>W/\"x\"</d:getetag>"
        "<cal:calendar-data><![CDATA[BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n]]></cal:calendar-data>"
        "</d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>"
        "</d:multistatus>");
    const Multistatus& ms = parsedOk(parsed);
    ASSERT_EQ(ms.responses.size(), 2u);
    EXPECT_TRUE(ms.responses[0].collection);
    // This token stands in the collection's own properties, as a PROPFIND gives it, so it belongs
    // to the response and not to the whole reply.
    EXPECT_EQ(ms.responses[0].syncToken, "tok");
    EXPECT_FALSE(ms.responses[1].collection);
    EXPECT_EQ(ms.responses[1].etag, "W/\"x\"");
    // XML reads every line end as LF; libical takes either.
    EXPECT_EQ(*ms.responses[1].calendarData, "BEGIN:VCALENDAR\nEND:VCALENDAR\n");
}

TEST(Multistatus, RefusesWhatIsNoMultistatus) {
    // Besides malformed text these are well-formed documents that still must fail: a root without
    // the DAV: namespace, a root of another name within it, and a response that has no href.
    const char* bad[] = {
        "",
        "not xml",
        "<multistatus xmlns='DAV:'><response><href>/a</href>",              // cut short
        "<multistatus><response><href>/a</href></response></multistatus>",  // no DAV: namespace
        "<html xmlns='DAV:'/>",
        "<multistatus xmlns='DAV:'><response><status>HTTP/1.1 200 OK</status></response>"
        "</multistatus>",
    };
    for (const char* xml : bad) {
        EXPECT_TRUE(std::holds_alternative<MultistatusError>(parseMultistatus(xml))) << xml;
    }
}

// An entity declared in the reply is never expanded, and an external one never fetched.
TEST(Multistatus, ExpandsNoEntities) {
    const auto parsed = parseMultistatus(
        "<?xml version='1.0'?><!DOCTYPE m [<!ENTITY x SYSTEM 'file:///etc/passwd'>"
        "<!ENTITY y 'yyyy'>]><multistatus xmlns='DAV:'><response><href>/a&x;&y;</href>"
        "</response></multistatus>");
    // Refusing the whole document is as good as dropping the entities, so an error passes. "root:"
    // would come from the external file and "yyyy" from the entity declared inline.
    if (const auto* ms = std::get_if<Multistatus>(&parsed)) {
        ASSERT_EQ(ms->responses.size(), 1u);
        EXPECT_EQ(ms->responses[0].href.find("root:"), std::string::npos);
        EXPECT_EQ(ms->responses[0].href.find("yyyy"), std::string::npos);
    }
}

TEST(Multistatus, HrefPathsAreDecodedPaths) {
    EXPECT_EQ(hrefPath("/a/b%40c.ics"), "/a/b@c.ics");
    EXPECT_EQ(hrefPath("https://h:8443/a/b.ics"), "/a/b.ics");
    // A percent sign without two hex digits after it is kept as it stands, while %40 becomes @.
    EXPECT_EQ(hrefPath("/a/100%"), "/a/100%");
    EXPECT_EQ(hrefPath("/a/%zz"), "/a/%zz");
}

}  // namespace
}  // namespace korvelda::sync
