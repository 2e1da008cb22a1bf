/*
 * Renders one form or one bitmap of a design to a PNG, or dumps a form's tiles as text. Options
 * are checked for conflicts before the design loads. A bitmap is composed by ComposeBitmapView at
 * a size derived from its tiles; a form is drawn into a TileScreen by RenderForm and composited
 * with a glyph sheet from the built-in or a loaded ROM font. Bad options return kExitUsage;
 * unknown names, unloadable fonts, oversize bitmaps and failed writes return kExitRefused.
 */
#include <optional>
#include <ostream>
#include <string>

#include "argument_scanner.h"
#include "command.h"
#include "command_document.h"
#include "design_source.h"
#include "model/document.h"
#include "model/text_encoding.h"
#include "png_writer.h"
#include "screen/form_renderer.h"
#include "screen/glyph_sheet.h"
#include "screen/rom_font.h"
#include "screen/screen_compositor.h"
#include "screen/tile_dump.h"
#include "screen/tile_screen.h"

namespace lumora::cli {

namespace {

constexpr const char* kUsage =
    "usage: lumora-cli render FILE|--new [--form NAME|--bitmap NAME] [--half] "
    "[--rom-font FILE] (-o OUT.png | --dump-tiles)\n";

// A bitmap view larger than this on a side is refused rather than allocated.
constexpr int kMaxBitmapViewSide = 8192;

// The parsed command line; source is filled by ScanDesignAndOptions, and an empty one is reported
// as a missing FILE or --new.
struct Options {
    std::string source;
    std::optional<std::string> form;
    std::optional<std::string> bitmap;
    std::optional<std::string> romFont;
    std::optional<std::string> output;
    bool half = false;
    bool dumpTiles = false;
};

std::optional<Options> ParseOptions(std::span<const std::string> args, std::ostream& err) {
    Options options;
    const ValueOption values[] = {{"--form", &options.form},
                                  {"--bitmap", &options.bitmap},
                                  {"--rom-font", &options.romFont},
                                  {"-o", &options.output}};
    const FlagOption flags[] = {{"--half", &options.half}, {"--dump-tiles", &options.dumpTiles}};
    if (!ScanDesignAndOptions(args, values, flags, options.source, "render", err)) {
        return std::nullopt;
    }
    const char* problem = nullptr;
    if (options.source.empty()) {
        problem = "FILE or --new is required";
    } else if (options.form && options.bitmap) {
        problem = "--form and --bitmap exclude each other";
    } else if (options.output.has_value() == options.dumpTiles) {
        problem = "give exactly one of -o OUT.png and --dump-tiles";
    } else if (options.bitmap && (options.dumpTiles || options.half)) {
        problem = "--dump-tiles and --half apply to a form, not to --bitmap";
    }
    if (problem != nullptr) {
        err << "lumora-cli render: " << problem << "\n";
        return std::nullopt;
    }
    return options;
}

}  // namespace

int RunRender(std::span<const std::string> args, CommandIo& io) {
    const std::optional<Options> options = ParseOptions(args, io.err);
    if (!options) {
        io.err << kUsage;
        return kExitUsage;
    }
    CommandDocument doc(io.err);
    if (!LoadDesign(options->source, doc)) {
        return kExitRefused;
    }

    // The built-in font is replaced only when --rom-font loads; a failed load refuses the run
    // instead of falling back.
    RomFont font = BuiltInFont();
    if (options->romFont) {
        std::string error;
        std::optional<RomFont> loaded = LoadRomFontFile(*options->romFont, error);
        if (!loaded) {
            io.err << "lumora-cli render: " << error << "\n";
            return kExitRefused;
        }
        font = *loaded;
    }

    if (options->bitmap) {
        const CLmBitmap* bitmap = doc.FindBitmap(FromUtf8(*options->bitmap));
        if (bitmap == nullptr) {
            io.err << "lumora-cli render: no bitmap named '" << *options->bitmap << "'\n";
            return kExitRefused;
        }
        // Each bitmap tile counts as 80 pixels and each side is at least the screen's; 64-bit
        // products keep a huge tile count from overflowing before the check, e.g. 3 x 2 tiles give
        // 240 x 160 before that floor.
        const std::int64_t width =
            std::max<std::int64_t>(kScreenWidth, std::int64_t{bitmap->widthTiles} * 80);
        const std::int64_t height =
            std::max<std::int64_t>(kScreenHeight, std::int64_t{bitmap->heightTiles} * 80);
        // Beyond 8192 pixels a side the render is refused before any buffer is allocated: 102
        // tiles give 8160 and pass, 103 give 8240 and are refused.
        if (width > kMaxBitmapViewSide || height > kMaxBitmapViewSide) {
            io.err << "lumora-cli render: bitmap '" << *options->bitmap
                   << "' is too large to show (" << width << " x " << height << " pixels)\n";
            return kExitRefused;
        }
        const TileScreen palette(doc.appColors);
        const PixelBuffer view =
            ComposeBitmapView(*bitmap, doc.appColors, palette.palette, static_cast<int>(width),
                              static_cast<int>(height));
        std::string error;
        // output is set here because ParseOptions rejects --bitmap with --dump-tiles and requires
        // exactly one of -o and --dump-tiles.
        if (!WritePng(view, *options->output, error)) {
            io.err << "lumora-cli render: " << error << "\n";
            return kExitRefused;
        }
        return kExitOk;
    }

    // The saved current form is whatever the designer last showed; without --form the
    // application's main form is what the user means.
    const std::u16string name = options->form ? FromUtf8(*options->form) : doc.mainFormName;
    // If several forms share the name, the loop keeps the last match.
    CLmForm* found = nullptr;
    for (const auto& form : doc.forms) {
        if (form->name == name) {
            found = form.get();
        }
    }
    // Choosing the form also clears the current component. When no --form was given and no form
    // has the main form's name, the saved current form is kept.
    if (found != nullptr) {
        doc.currentForm = found;
        doc.currentComponent = nullptr;
    } else if (options->form) {
        io.err << "lumora-cli render: no form named '" << *options->form << "'\n";
        return kExitRefused;
    }
    if (doc.currentForm == nullptr) {
        io.err << "lumora-cli render: the application has no current form\n";
        return kExitRefused;
    }

    TileScreen screen(doc.appColors);
    RenderForm(doc, screen, *doc.Messages());
    if (options->dumpTiles) {
        io.out << DumpTiles(screen);
        return kExitOk;
    }
    const GlyphSheet sheet(font);
    ScreenCompositor compositor;
    std::string error;
    if (!WritePng(compositor.Compose(screen, sheet, options->half), *options->output, error)) {
        io.err << "lumora-cli render: " << error << "\n";
        return kExitRefused;
    }
    return kExitOk;
}

}  // namespace lumora::cli
