// A file read whole through the file API: what it gives for each kind of file and fault, with
// the heap and the file handles balanced; the XML document on top of it; the owners' reset
// leaving the last error alone.
#include "test_support.h"

#include "core/owners.h"
#include "core/whole_file.h"
#include "core/xml/xml_dom.h"

#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace {

class WholeFile : public testsupport::Balanced<> {
protected:
    void SetUp() override {
        Balanced::SetUp();
        char pattern[] = "/tmp/ravelin-whole-C#%41%-XXXXXX";
        const char* made = mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        folder = made;
    }
    void TearDown() override {
        std::string cleanup = "rm -rf '" + folder + "'";
        if (system(cleanup.c_str()) != 0) ADD_FAILURE() << cleanup;
        Balanced::TearDown();
    }
    std::string write(const char* name, const std::string& bytes) {
        std::string path = folder + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // A file of size bytes that holds no blocks on the disk.
    std::string sparse(const char* name, off_t size) {
        std::string path = write(name, "");
        EXPECT_EQ(truncate(path.c_str(), size), 0);
        return path;
    }

    std::string folder;
};

struct ReadCase {
    const char* label;
    std::string content;  // written to the file unless missing or folder
    bool missing, folder;
    size_t ceiling;
    DWORD chunk;     // ReadFile's most bytes per call; 0 as many as asked
    int failRead;    // the nth ReadFile fails; 0 none
    bool read;       // what readWholeFile answers; the bytes are the content when true
};

TEST_F(WholeFile, GivesTheBytesOrNothingAsTheTableSays) {
    const std::string text = "<profiles a='#%41'/>\r\n";
    const ReadCase cases[] = {
        {"plain", text, false, false, 64, 0, 0, true},
        {"empty", "", false, false, 64, 0, 0, true},
        {"exactly_the_ceiling", text, false, false, text.size(), 0, 0, true},
        {"one_past_the_ceiling", text, false, false, text.size() - 1, 0, 0, false},
        {"in_chunks_of_three", text, false, false, 64, 3, 0, true},
        {"first_read_fails", text, false, false, 64, 0, 1, false},
        {"a_later_read_fails", text, false, false, 64, 5, 2, false},
        {"zero_bytes_inside", std::string("a\0b\0", 4), false, false, 64, 0, 0, true},
        {"missing", "", true, false, 64, 0, 0, false},
        {"a_folder", "", false, true, 64, 0, 0, false},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.label);
        standin::reset();
        std::string path = c.folder    ? folder
                           : c.missing ? folder + "/none.xml"
                                       : write("config.xml", c.content);
        standin::setReadChunk(c.chunk);
        standin::failReadFile(c.failRead);
        ModuleBuffer bytes;
        size_t size = 77;
        EXPECT_EQ(readWholeFile(path.c_str(), c.ceiling, bytes, size), c.read);
        EXPECT_EQ(standin::fileOpens(), std::vector<std::string>{path});
        EXPECT_EQ(standin::liveFiles(), 0);
        if (c.read) {
            ASSERT_NE(bytes.as<char>(), nullptr);
            EXPECT_EQ(std::string(bytes.as<char>(), size), c.content);
        } else {
            EXPECT_EQ(bytes.as<char>(), nullptr);
            EXPECT_EQ(size, 0u);
        }
    }
}

TEST_F(WholeFile, SizesPastTheCeilingAreNeverAllocated) {
    const off_t sizes[] = {static_cast<off_t>(kWholeFileCeiling) + 1, 0xFFFFFFFFll,
                           0x100000000ll + 10};
    for (off_t size : sizes) {
        SCOPED_TRACE(size);
        std::string path = sparse("big.xml", size);
        long allocations = standin::heapAllocations();
        ModuleBuffer bytes;
        size_t got = 0;
        EXPECT_FALSE(readWholeFile(path.c_str(), kWholeFileCeiling, bytes, got));
        EXPECT_EQ(standin::heapAllocations(), allocations);
        XmlDocument document;
        ASSERT_TRUE(document.create());
        EXPECT_FALSE(document.load(path.c_str()));
        EXPECT_TRUE(document.selectSingleNode("/*").isNull());
    }
}

TEST_F(WholeFile, RefusedBlockThrowsAndLeavesNoHandle) {
    std::string path = write("config.xml", "<profiles/>");
    standin::failHeapAllocation(1);
    ModuleBuffer bytes;
    size_t size = 0;
    EXPECT_THROW(readWholeFile(path.c_str(), 64, bytes, size), OutOfMemory);
    EXPECT_EQ(standin::liveFiles(), 0);
}

// The document is given the bytes of the file under the name, '#' and "%41" as they stand.
TEST_F(WholeFile, DocumentLoadsTheFileUnderItsOwnName) {
    const std::string xml = "<?xml version='1.0' encoding='windows-1251'?><p n='\xC0'/>";
    std::string path = write("c#%41.xml", xml);
    write("c", "<other/>");
    write("cA.xml", "<other/>");
    XmlDocument document;
    ASSERT_TRUE(document.create());
    ASSERT_TRUE(document.load(path.c_str()));
    EXPECT_EQ(standin::fileOpens(), std::vector<std::string>{path});
    EXPECT_EQ(standin::fileBytesRead(), static_cast<long>(xml.size()));
    SharedString value;
    ASSERT_TRUE(document.selectSingleNode("/p").attribute("n", value));
    EXPECT_EQ(std::string(value.data(), value.length()), "\xC0");  // 1251 in, 1251 out
}

TEST_F(WholeFile, EmptyFileIsNoDocument) {
    XmlDocument document;
    ASSERT_TRUE(document.create());
    EXPECT_FALSE(document.load(write("config.xml", "").c_str()));
    EXPECT_EQ(standin::fileOpens().size(), 1u);
}

// Giving a handle back never changes the error the caller is about to read.
struct NoisyTraits {
    using Handle = int;
    static Handle none() { return 0; }
    static void close(Handle) { SetLastError(ERROR_ACCESS_DENIED); }
};

TEST(Owners, ResetKeepsTheLastError) {
    UniqueAny<NoisyTraits> owner(3);
    SetLastError(ERROR_FILE_NOT_FOUND);
    owner.reset(4);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    UniqueAny<NoisyTraits> moved(std::move(owner));
    SetLastError(ERROR_PATH_NOT_FOUND);
    moved = UniqueAny<NoisyTraits>(5);  // gives 4 back
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(moved.get(), 5);
    EXPECT_FALSE(owner);
}

}  // namespace
