/*
 * Runs the import command. It scans the arguments with ArgumentScanner, reads and scales the image
 * and shades it to one bit per pixel. It then loads the application to add to (or a new one), adds
 * the bitmap under the given name or the default one, saves, and prints the bitmap's size.
 */
#include <charconv>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "argument_scanner.h"
#include "command.h"
#include "command_document.h"
#include "design_source.h"
#include "image_file_reader.h"
#include "model/document.h"
#include "model/records.h"
#include "model/text_encoding.h"
#include "properties/image_to_bitmap.h"

namespace lumora::cli {

namespace {

constexpr const char* kImportUsage =
    "usage: lumora-cli import IMAGE -o FILE.lmd [--into FILE.lmd] [--name NAME] [--dither] "
    "[--threshold N] [--invert | --opaque]\n";

struct ImportArguments {
    std::string image;
    std::optional<std::string> output;
    std::optional<std::string> into;
    std::optional<std::string> name;
    ImageConversion conversion;
};

// The whole text must be a number: "128" gives 128, "12x" stops early and "" fails in from_chars.
// "-5" parses but is below 0; from_chars does not accept a leading '+'.
std::optional<int> ReadThreshold(const std::string& text) {
    int value = -1;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || stop != end || value < 0 || value > kMaxImportThreshold) {
        return std::nullopt;
    }
    return value;
}

std::optional<ImportArguments> ParseImportArguments(std::span<const std::string> args,
                                                    std::ostream& err) {
    ImportArguments parsed;
    // thresholdGiven refuses a second --threshold and, like dither, lets the --opaque check see
    // what was asked for.
    bool thresholdGiven = false;
    bool dither = false;
    bool opaque = false;
    ArgumentScanner scanner(args);
    while (const std::string* next = scanner.Next()) {
        const std::string& arg = *next;
        bool ok = true;
        if (arg == "-o") {
            ok = scanner.TakeValue(parsed.output);
        } else if (arg == "--into") {
            ok = scanner.TakeValue(parsed.into);
        } else if (arg == "--name") {
            ok = scanner.TakeValue(parsed.name);
        } else if (arg == "--dither") {
            parsed.conversion.shading = BitmapShading::Dither;
            dither = true;
        } else if (arg == "--invert") {
            parsed.conversion.invert = true;
        } else if (arg == "--opaque") {
            opaque = true;
        } else if (arg == "--threshold") {
            std::optional<int> threshold;
            std::optional<std::string> text;
            // A second --threshold, a missing value or a bad number all give the threshold
            // message, not the generic one.
            if (!thresholdGiven && scanner.TakeValue(text)) {
                threshold = ReadThreshold(*text);
            }
            if (!threshold) {
                err << "lumora-cli import: --threshold takes a whole number from 0 to 255\n";
                return std::nullopt;
            }
            parsed.conversion.threshold = *threshold;
            thresholdGiven = true;
        } else if (parsed.image.empty() && !arg.empty() && arg.rfind("-", 0) != 0) {
            parsed.image = arg;
        } else {
            ok = false;
        }
        if (!ok) {
            err << "lumora-cli import: unexpected or incomplete argument '" << arg << "'\n";
            return std::nullopt;
        }
    }
    // Both are required, and are checked only after the whole scan.
    if (parsed.image.empty() || !parsed.output) {
        err << "lumora-cli import: IMAGE and -o FILE.lmd are required\n";
        return std::nullopt;
    }
    if (opaque) {
        // Brightness plays no part when opacity alone decides.
        if (dither || thresholdGiven || parsed.conversion.invert) {
            err << "lumora-cli import: --opaque excludes --dither, --threshold and --invert\n";
            return std::nullopt;
        }
        parsed.conversion.shading = BitmapShading::Opaque;
    }
    return parsed;
}

}  // namespace

// Reads the image, then the application it goes into (a new one without --into), adds the
// bitmap and saves; any failure leaves the output file untouched.
int RunImport(std::span<const std::string> args, CommandIo& io) {
    const std::optional<ImportArguments> parsed = ParseImportArguments(args, io.err);
    if (!parsed) {
        io.err << kImportUsage;
        return kExitUsage;
    }
    CommandDocument doc(io.err);
    // The name goes to the system as given: a name that is not UTF-8 must still open.
    const ScaledImage scaled =
        imagefile::ReadImageFileForImport(std::filesystem::path(parsed->image));
    // The image is read and shaded before any application is loaded, so a bad image fails without
    // opening --into's file.
    const ImportedBitmap bitmap = ShadeImage(scaled, parsed->conversion);
    if (!bitmap.Ok()) {
        doc.ShowMessage(ImageProblemMessage(bitmap.problem, FromUtf8(parsed->image)));
        return kExitRefused;
    }
    // Without --into the command loads a new application, exactly as the --new argument does.
    if (!LoadDesign(parsed->into ? *parsed->into : std::string("--new"), doc)) {
        return kExitRefused;
    }
    const std::u16string name = parsed->name ? FromUtf8(*parsed->name) : std::u16string();
    // A --name that converts to empty text is refused here, so an empty name is never mistaken for
    // an absent one.
    if (parsed->name && name.empty()) {
        doc.ShowMessage(u"Bitmap name must begin with 'BitmapData'");
        return kExitRefused;
    }
    if (!AddImportedBitmap(doc, bitmap, name)) {
        return kExitRefused;
    }
    // Saving comes last, after every step has succeeded.
    if (!doc.OnSaveDocument(std::filesystem::path(*parsed->output))) {
        return kExitRefused;
    }
    // The name printed is the one doc.currentBitmap holds after the add, so it shows the name used
    // even when --name was absent.
    io.out << ToUtf8(doc.currentBitmap->name) << ": " << bitmap.widthTiles << " x "
           << bitmap.heightTiles << " tiles (" << bitmap.pixelWidth << " x " << bitmap.pixelHeight
           << " pixels)\n";
    return kExitOk;
}

}  // namespace lumora::cli
