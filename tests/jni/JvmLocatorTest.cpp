// Finding libjvm without linking a JDK: JAVA_HOME layouts and the JDK that
// the javac on PATH belongs to, through symbolic links as Debian installs it.
#include "engine/jni/JvmLocator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Builds JDK folder layouts under a temporary root, so these tests do not depend on what is
// installed.
class JvmLocatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders. A leftover folder under a reused id is removed before use.
        root_ = fs::path(::testing::TempDir()) / ("swish-jvm-locator-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // Creates an empty file without execute permission. That suffices because the lookups tested
    // with it go by paths and neither load the library nor run javac.
    static void Touch(const fs::path& file) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "";
    }

    fs::path root_;
};

// A home without the library and an empty home both give no result rather than a guessed path.
TEST_F(JvmLocatorTest, FindsTheServerLibraryOfEitherLayout) {
    Touch(root_ / "modern/lib/server/libjvm.so");
    Touch(root_ / "old/jre/lib/server/libjvm.so");
    EXPECT_EQ(engine::jni::JvmLocator::InHome((root_ / "modern").string()), (root_ / "modern/lib/server/libjvm.so").string());
    EXPECT_EQ(engine::jni::JvmLocator::InHome((root_ / "old").string()), (root_ / "old/jre/lib/server/libjvm.so").string());
    EXPECT_FALSE(engine::jni::JvmLocator::InHome((root_ / "nothing").string()));
    EXPECT_FALSE(engine::jni::JvmLocator::InHome(""));
}

TEST_F(JvmLocatorTest, FollowsTheJavacOnPathToItsJdk) {
    Touch(root_ / "jdk/bin/javac");
    fs::create_directories(root_ / "alternatives");
    fs::create_directories(root_ / "usr-bin");
    fs::create_symlink(root_ / "jdk/bin/javac", root_ / "alternatives/javac");
    fs::create_symlink(root_ / "alternatives/javac", root_ / "usr-bin/javac");
    // The list holds a folder that does not exist, an empty entry and then the right folder, so
    // the search has to pass over the first two.
    const std::string path = (root_ / "empty").string() + "::" + (root_ / "usr-bin").string();
    // usr-bin/javac leads to alternatives/javac and on to jdk/bin/javac, whose home is two levels
    // up. The expected path is made canonical as well, since the temporary folder may itself be
    // reached through a link.
    EXPECT_EQ(engine::jni::JvmLocator::HomeOfJavac(path), fs::canonical(root_ / "jdk").string());
}

TEST_F(JvmLocatorTest, NoJavacOnPathFindsNothing) {
    fs::create_directories(root_ / "bin");
    EXPECT_FALSE(engine::jni::JvmLocator::HomeOfJavac((root_ / "bin").string()));
    EXPECT_FALSE(engine::jni::JvmLocator::HomeOfJavac(""));
}

// Unlike the fixture's tests, this one searches the real machine, so it fails with the locator's
// own error text where no JDK is installed.
TEST(JvmLocatorInstalledTest, TheInstalledJdkHasAJvmLibrary) {
    std::string error;
    const auto found = engine::jni::JvmLocator::Find(error);
    ASSERT_TRUE(found) << error;
    EXPECT_TRUE(fs::is_regular_file(*found)) << *found;
}

}  // namespace
