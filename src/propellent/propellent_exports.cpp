// The library's C entry points. One session serves the program that loaded the library, from
// InitPropellent to FinalizePropellent.

#include <memory>

#include "propellent_session.h"
#include "toolchain/propellent_abi.h"

// Unmangled names with default visibility let the loading program find these entry points by name.
#define PROPELLENT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Made on first use, so every entry point works before InitPropellent and after
// FinalizePropellent, which then starts afresh.
std::unique_ptr<lumora::propellent::PropellentSession>& Session() {
    static std::unique_ptr<lumora::propellent::PropellentSession> session;
    if (!session) {
        session = std::make_unique<lumora::propellent::PropellentSession>();
    }
    return session;
}

}  // namespace

// Replaces any earlier session with its settings, image and texts; the arguments are ignored.
PROPELLENT_EXPORT void InitPropellent(void*, int32_t, int32_t) {
    Session() = std::make_unique<lumora::propellent::PropellentSession>();
}

// The record and returned strings belong to the session and hold until a later call rewrites them
// or the session goes.
PROPELLENT_EXPORT const PropellentError* CompileSource(const char* sourcePath, int32_t) {
    return Session()->CompileSource(sourcePath);
}

PROPELLENT_EXPORT const char* DownloadToPropeller(const void*, int32_t) {
    return Session()->DownloadToPropeller();
}

// Pointers returned earlier become invalid with the session.
PROPELLENT_EXPORT void FinalizePropellent(void) {
    Session().reset();
}

PROPELLENT_EXPORT void SetCompilerPath(const char* path) {
    Session()->SetCompilerPath(path);
}

PROPELLENT_EXPORT void SetLibraryPath(const char* folder) {
    Session()->SetLibraryPath(folder);
}

PROPELLENT_EXPORT void SetSerialPort(const char* device) {
    Session()->SetSerialPort(device);
}

PROPELLENT_EXPORT void SetLoadToEeprom(int32_t eeprom) {
    Session()->SetLoadToEeprom(eeprom != 0);
}

PROPELLENT_EXPORT void SetExternalLoader(const char* commandLine) {
    Session()->SetExternalLoader(commandLine);
}

PROPELLENT_EXPORT const char* GetDownloadNotes(void) {
    return Session()->DownloadNotes();
}

PROPELLENT_EXPORT const char* GetSerialPorts(void) {
    return Session()->SerialPorts();
}

PROPELLENT_EXPORT int64_t GetImageSize(void) {
    return Session()->ImageSize();
}

PROPELLENT_EXPORT int32_t SaveImage(const char* path) {
    return Session()->SaveImage(path) ? 1 : 0;
}

PROPELLENT_EXPORT int32_t GetImageStart(uint8_t* buffer, int32_t size) {
    return Session()->ImageStart(buffer, size);
}

PROPELLENT_EXPORT const char* DescribeCompiler(void) {
    return Session()->DescribeCompiler();
}
