// Writes seed inputs for the fuzz targets from what this program itself makes: each component
// type's clipboard record, saved applications, generated Spin source in UTF-16 and 8 bits, and
// the replies of a chip that loads an image. fuzz/run.sh calls it before fuzzing.
//
//   lumora_fuzz_seeds OUTPUT_DIR   (writes OUTPUT_DIR/<target>/<seed>)

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "boot_protocol.h"
#include "codegen/source_generator.h"
#include "designer/component_clipboard.h"
#include "model/component_type.h"
#include "model/document.h"
#include "model/document_serialize.h"
#include "model/new_application.h"
#include "model/text_encoding.h"

namespace {

namespace fs = std::filesystem;

bool Write(const fs::path& folder, const std::string& name, const std::string& bytes) {
    std::error_code error;
    fs::create_directories(folder, error);
    std::ofstream out(folder / name, std::ios::binary);
    out << bytes;
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", (folder / name).c_str());
        return false;
    }
    return true;
}

std::string EightBit(std::u16string_view text) {
    std::string bytes;
    for (const char16_t c : text) {
        bytes.push_back(static_cast<char>(c < 256 ? c : '?'));
    }
    return bytes;
}

// A chip that answers the handshake, reports version 1 and accepts the image; for the EEPROM,
// programs and verifies it too. The first byte holds the options.
std::string ChipReplies(bool eeprom, bool withTimeouts) {
    namespace p = lumora::propeller;
    std::string replies(1, static_cast<char>(eeprom ? 1 : 0));
    for (const bool bit : p::ChipHandshake()) {
        replies.push_back(static_cast<char>(bit ? p::kAnswerOne : p::kAnswerZero));
    }
    for (int bit = 0; bit < p::kVersionBits; ++bit) {
        replies.push_back(static_cast<char>(bit == 0 ? p::kAnswerOne : p::kAnswerZero));
    }
    const int confirmations = eeprom ? 3 : 1;
    for (int i = 0; i < confirmations; ++i) {
        if (withTimeouts) {
            replies.append(std::string("\0\1\0\1", 4));
        }
        replies.push_back(static_cast<char>(p::kAnswerZero));
    }
    return replies;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: lumora_fuzz_seeds OUTPUT_DIR\n");
        return 2;
    }
    const fs::path out(argv[1]);
    bool ok = true;

    lumora::CLumoraDoc doc;
    lumora::StartNewApplication(doc);
    ok &= Write(out / "file_format", "new-application.lmd", lumora::SerializeDocument(doc));
    for (int tool = 0; tool < lumora::kAddToolCount; ++tool) {
        doc.AddComponent(static_cast<lumora::AddTool>(tool));
        if (doc.currentComponent == nullptr) {
            continue;
        }
        doc.currentComponent->handler = u"OnSeed";
        doc.currentComponent->maxValue = 99;
        doc.currentComponent->group = 2;
        if (const auto clip = lumora::CopySelection(doc)) {
            ok &= Write(out / "clipboard", "tool" + std::to_string(tool) + ".clip", clip->record);
        }
    }
    ok &= Write(out / "file_format", "every-component.lmd", lumora::SerializeDocument(doc));

    if (const auto source = lumora::GenerateApplicationSource(doc)) {
        std::string utf16 = "\xFF\xFE";
        lumora::AppendUtf16Le(*source, utf16);
        ok &= Write(out / "spin_object", "generated-utf16.spin", utf16);
        ok &= Write(out / "spin_object", "generated-8bit.spin", EightBit(*source));
        std::string unixEnds;
        for (const char c : EightBit(*source)) {
            if (c != '\r') {
                unixEnds.push_back(c);
            }
        }
        ok &= Write(out / "spin_object", "generated-lf.spin", unixEnds);
    }

    ok &= Write(out / "boot_loader", "ram.replies", ChipReplies(false, false));
    ok &= Write(out / "boot_loader", "eeprom.replies", ChipReplies(true, false));
    ok &= Write(out / "boot_loader", "eeprom-slow.replies", ChipReplies(true, true));
    return ok ? 0 : 1;
}
