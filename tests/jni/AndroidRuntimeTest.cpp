// What Android's runtime asks of the game as a library: it links no Java VM (an app's process has
// the runtime's own, and the library is loaded into it), and it asks for and declares only a JNI
// version that runtime knows (1.2, 1.4 or 1.6: it refuses to load a library whose JNI_OnLoad
// returns another, and GetEnv or AttachCurrentThread with another fail there).
#include "GameSessionRun.h"

#include "engine/jni/JavaVirtualMachine.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <elf.h>
#include <jni.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// --- the library file: its NEEDED entries and the symbols it leaves for the loader to find ---

struct DynamicLinkage {
    std::vector<std::string> needed;
    std::vector<std::string> undefined;
    std::vector<std::string> defined;
};

DynamicLinkage ReadLinkage(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Only the headers and the dynamic sections are read: the file is mostly debug information.
    auto read = [&in](std::uint64_t offset, std::uint64_t size) {
        std::vector<char> bytes(size);
        in.seekg(static_cast<std::streamoff>(offset));
        in.read(bytes.data(), static_cast<std::streamsize>(size));
        if (!in) bytes.clear();
        return bytes;
    };
    DynamicLinkage out;
    Elf64_Ehdr header{};
    const auto head = read(0, sizeof header);
    if (head.size() != sizeof header) return out;
    std::memcpy(&header, head.data(), sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64) return out;
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    const auto table = read(header.e_shoff, std::uint64_t{header.e_shnum} * sizeof(Elf64_Shdr));
    if (table.size() != sections.size() * sizeof(Elf64_Shdr)) return out;
    std::memcpy(sections.data(), table.data(), table.size());
    for (const Elf64_Shdr& s : sections) {
        if (s.sh_type != SHT_DYNAMIC && s.sh_type != SHT_DYNSYM) continue;
        const auto body = read(s.sh_offset, s.sh_size);
        auto strings = read(sections.at(s.sh_link).sh_offset, sections.at(s.sh_link).sh_size);
        strings.push_back('\0');
        auto text = [&strings](std::uint64_t offset) {
            return offset < strings.size() ? std::string(strings.data() + offset) : std::string();
        };
        if (s.sh_type == SHT_DYNAMIC) {
            for (std::size_t at = 0; at + sizeof(Elf64_Dyn) <= body.size(); at += sizeof(Elf64_Dyn)) {
                Elf64_Dyn entry{};
                std::memcpy(&entry, body.data() + at, sizeof entry);
                if (entry.d_tag == DT_NEEDED) out.needed.push_back(text(entry.d_un.d_val));
            }
        } else {
            // Entry 0 is the null symbol.
            for (std::size_t at = sizeof(Elf64_Sym); at + sizeof(Elf64_Sym) <= body.size(); at += sizeof(Elf64_Sym)) {
                Elf64_Sym symbol{};
                std::memcpy(&symbol, body.data() + at, sizeof symbol);
                (symbol.st_shndx == SHN_UNDEF ? out.undefined : out.defined).push_back(text(symbol.st_name));
            }
        }
    }
    return out;
}

TEST(AndroidRuntime, TheGameLibraryLinksNoJavaVm) {
    const DynamicLinkage library = ReadLinkage(SWISH_JNI_GAME_LIBRARY);
    ASSERT_FALSE(library.needed.empty()) << "no dynamic section read from " << SWISH_JNI_GAME_LIBRARY;
    for (const auto& name : library.needed)
        for (const char* jdk : {"libjvm", "libjava", "libjli"})
            EXPECT_EQ(name.rfind(jdk, 0), std::string::npos) << "the library needs " << name;
    // The invocation interface (JNI_CreateJavaVM, JNI_GetCreatedJavaVMs ...) is the JVM's own:
    // the game reaches it only through dlopen, for `--host jvm`, never through the loader.
    for (const auto& name : library.undefined) EXPECT_NE(name.rfind("JNI_", 0), 0u) << "the library imports " << name;
    EXPECT_NE(std::find(library.defined.begin(), library.defined.end(), "JNI_OnLoad"), library.defined.end());
}

// --- a VM that knows only Android's JNI versions, in front of the real one ---

JavaVM* g_real = nullptr;

bool AndroidKnows(jint version) {
    return version == JNI_VERSION_1_2 || version == JNI_VERSION_1_4 || version == JNI_VERSION_1_6;
}

jint JNICALL GetEnvAndroid(JavaVM*, void** env, jint version) {
    if (!AndroidKnows(version)) return JNI_EVERSION;
    return g_real->GetEnv(env, version);
}

jint JNICALL AttachAndroid(JavaVM*, void** env, void* args) {
    if (args && !AndroidKnows(static_cast<JavaVMAttachArgs*>(args)->version)) return JNI_EVERSION;
    return g_real->AttachCurrentThread(env, args);
}

jint JNICALL AttachAsDaemonAndroid(JavaVM*, void** env, void* args) {
    if (args && !AndroidKnows(static_cast<JavaVMAttachArgs*>(args)->version)) return JNI_EVERSION;
    return g_real->AttachCurrentThreadAsDaemon(env, args);
}

jint JNICALL DetachAndroid(JavaVM*) { return g_real->DetachCurrentThread(); }

// The process's real VM, with the reference host on its class path, behind Android's versions.
JavaVM* AndroidLikeVm() {
    std::string error;
    g_real = engine::jni::JavaVirtualMachine::Obtain(jvmtest::ReferenceClassPath(), error);
    if (!g_real) {
        ADD_FAILURE() << error;
        return nullptr;
    }
    static JNIInvokeInterface_ table = *g_real->functions;
    table.GetEnv = &GetEnvAndroid;
    table.AttachCurrentThread = &AttachAndroid;
    table.AttachCurrentThreadAsDaemon = &AttachAsDaemonAndroid;
    table.DetachCurrentThread = &DetachAndroid;
    static JavaVM vm{&table};
    return &vm;
}

TEST(AndroidRuntime, JniOnLoadDeclaresAVersionAndroidKnows) {
    JavaVM* vm = AndroidLikeVm();
    ASSERT_NE(vm, nullptr);
    void* library = dlopen(SWISH_JNI_GAME_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    using OnLoad = jint (*)(JavaVM*, void*);
    auto onLoad = reinterpret_cast<OnLoad>(dlsym(library, "JNI_OnLoad"));
    ASSERT_NE(onLoad, nullptr);
    EXPECT_EQ(onLoad(vm, nullptr), JNI_VERSION_1_6);
}

TEST(AndroidRuntime, ThreadsAttachAndFindTheirEnvironmentThroughAndroidsVersions) {
    JavaVM* vm = AndroidLikeVm();
    ASSERT_NE(vm, nullptr);
    engine::jni::JavaVirtualMachine::Adopt(vm);
    EXPECT_NE(engine::jni::JavaVirtualMachine::Env(), nullptr) << "the thread that made the VM";
    JNIEnv* fromNewThread = nullptr;
    std::thread([&] { fromNewThread = engine::jni::JavaVirtualMachine::Env(); }).join();
    EXPECT_NE(fromNewThread, nullptr) << "a thread the VM did not know";
}

TEST(AndroidRuntime, ASessionAgainstTheReferenceHostPlaysThroughAndroidsVersions) {
    JavaVM* vm = AndroidLikeVm();
    ASSERT_NE(vm, nullptr);
    engine::jni::JavaVirtualMachine::Adopt(vm);
    const auto scratch =
        std::filesystem::path(::testing::TempDir()) / ("swish-android-runtime-" + std::to_string(::getpid()));
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
    const auto session = jvmtest::RunSession(scenes::HostMode::Jvm,
                                             std::string(SWISH_SOURCE_DIR) + "/tests/jni/data/conformance-session.jsonl",
                                             scratch, "android");
    std::filesystem::remove_all(scratch);
    // Calls reached the host and its answers came back, from the host's own threads too.
    EXPECT_FALSE(session.hostCalls.empty());
    EXPECT_FALSE(jvmtest::EventsNamed(session.trace, "host_call").empty());
    EXPECT_FALSE(jvmtest::EventsNamed(session.trace, "host_msg").empty());
}

}  // namespace
