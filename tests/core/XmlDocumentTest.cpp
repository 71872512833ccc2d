/*
 * Checks how XML documents are loaded, parsed and turned back into text. The fixture points the
 * streaming-assets path at a temporary folder, a test writes raw XML there, and the Utils
 * functions then read it through that path. The file loader and the byte parser are held to
 * different failure rules: the first logs and hands back an empty document, the second throws.
 */
#include "core/util/Utils.h"

#include "engine/base/Log.h"
#include "engine/device/Files.h"
#include "engine/device/Paths.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

class XmlDocumentTest : public ::testing::Test
{
protected:
    XmlDocumentTest()
    {
        // The process id in the name keeps test processes that run at the same time out of each
        // other's folder.
        folder_ = std::filesystem::temp_directory_path() / ("xml_tests_" + std::to_string(getpid()));
        engine::Paths::SetStreamingAssetsPath(folder_);
    }
    ~XmlDocumentTest() override
    {
        // The path is a process-wide setting, so it is emptied before its folder goes. The
        // remove_all overload with an error code reports failure without throwing, which matters
        // in a destructor.
        engine::Paths::SetStreamingAssetsPath({});
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }
    void Write(const std::string& name, const std::string& text) { engine::files::WriteText(folder_ / name, text); }

    std::filesystem::path folder_;
};

} // namespace

TEST_F(XmlDocumentTest, DocumentsAreReadFromTheStreamingAssetsAndWrittenIndented)
{
    Write("Guide/steps.xml",
          "<?xml version=\"1.0\" encoding=\"utf-8\"?><steps><step id=\"1\">开始</step><step id=\"2\"/></steps>");
    // The leading slash must not make the name absolute: it has to end up below folder_.
    const auto doc = Utils::GetLocalXmlDoc("/Guide/steps.xml");
    ASSERT_TRUE(doc);
    EXPECT_STREQ(doc->child("steps").child("step").attribute("id").value(), "1");
    EXPECT_STREQ(doc->child("steps").child("step").text().get(), "开始");
    EXPECT_EQ(Utils::ConvertXmlToString(*doc), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                               "<steps>\n"
                                               "  <step id=\"1\">开始</step>\n"
                                               "  <step id=\"2\" />\n"
                                               "</steps>\n");

    const std::string text = "<a><b>x</b></a>";
    const auto parsed = Utils::ConvertByteArrayToXmlDoc(std::vector<uint8_t>(text.begin(), text.end()));
    EXPECT_EQ(Utils::ConvertXmlToString(*parsed), "<a>\n  <b>x</b>\n</a>\n") << "no declaration is made up";
}

TEST_F(XmlDocumentTest, BrokenOrMissingFilesGiveAnEmptyDocumentAndALogLine)
{
    Write("broken.xml", "<steps><step></steps>");
    engine::LogCapture log;
    for (const char* name : {"/broken.xml", "/missing.xml"}) {
        const auto doc = Utils::GetLocalXmlDoc(name);
        // A failed load still gives a non-null pointer, so callers test the content and not the
        // pointer.
        ASSERT_TRUE(doc) << name;
        EXPECT_FALSE(doc->first_child()) << name << " gives an empty document";
    }
    const auto lines = log.Texts(engine::LogLevel::Exception);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("broken.xml"), std::string::npos) << lines[0];

    const std::string broken = "<a><b></a>";
    EXPECT_THROW(Utils::ConvertByteArrayToXmlDoc(std::vector<uint8_t>(broken.begin(), broken.end())), XmlException);
}
