/*
 * Holds the table of subcommands, each with its name, argument synopsis, description and handler,
 * and gives it out through Commands(). The table is built at compile time and never changes.
 */
#include "command.h"

#include <array>

namespace lumora::cli {

// Declared here so that the table can hold them; every handler takes the arguments after the
// command name and the command's streams, and returns an exit code.
int RunShow(std::span<const std::string> args, CommandIo& io);
int RunNew(std::span<const std::string> args, CommandIo& io);
int RunResave(std::span<const std::string> args, CommandIo& io);
int RunGenerate(std::span<const std::string> args, CommandIo& io);
int RunProps(std::span<const std::string> args, CommandIo& io);
int RunEdit(std::span<const std::string> args, CommandIo& io);
int RunRender(std::span<const std::string> args, CommandIo& io);
int RunBuild(std::span<const std::string> args, CommandIo& io);
int RunPreview(std::span<const std::string> args, CommandIo& io);
int RunImport(std::span<const std::string> args, CommandIo& io);
int RunSimulate(std::span<const std::string> args, CommandIo& io);

namespace {

// The element type and the count (eleven entries) are deduced from the initialisers. The synopses
// of generate, import and build repeat the usage lines those commands print themselves, so a
// change of options has to be made in both places. The preview and simulate entries describe the
// rules ParseEventRunOptions enforces: exactly one event source and exactly one of -o and
// --dump-tiles.
constexpr std::array kCommands = {
    Command{"show", "FILE|--new", "print a summary of an application", RunShow},
    Command{"new", "-o FILE", "save a new application as FILE (it holds the name \"Untitled\")",
            RunNew},
    Command{"resave", "FILE -o OUT",
            "open FILE and save it again as OUT, keeping the application name it holds", RunResave},
    Command{"generate", "FILE|--new [-o OUT.spin] [--utf8]",
            "write the application's Spin source (-o: UTF-16LE as the build writes it, or UTF-8 "
            "with --utf8; without -o: UTF-8 to stdout)",
            RunGenerate},
    Command{"props", "FILE|--new [--select NAME]",
            "print the property grid of the selected item (NAME selects as the object tree does)",
            RunProps},
    Command{"edit", "FILE|--new [--select NAME] --set ENTRY=VALUE... [-o OUT]",
            "change grid entries through the grid's rules, in order (--select may recur); "
            "messages go to stderr, exit 1 if a change was refused; -o saves the result, "
            "accepted changes included",
            RunEdit},
    Command{"render",
            "FILE|--new [--form NAME|--bitmap NAME] [--half] [--rom-font FILE] "
            "(-o OUT.png | --dump-tiles)",
            "write what the designer view shows as a PNG (the main form by default), or print "
            "the screen memory: 48 lines of 64 tiles, gGLYPH:SET or bIMAGE@BITMAP:SET",
            RunRender},
    Command{
        "preview",
        "FILE|--new (--events SCRIPT | --events-file FILE) [--half] (-o OUT.png | --dump-tiles)",
        "play the application's GUI runtime from start-up (main form shown, mouse at tile "
        "(1, 1), button up) through a script of events separated by ';' or new lines: "
        "\"move COL ROW\", \"down\", \"up\", \"key CODE\" (character in bits 7..0, shift in "
        "bit 8; decimal or 0x hex); then print the screen memory as render --dump-tiles does, "
        "with the mouse cursor's two tiles in colour set + 32, or write it as a PNG. Each "
        "handler call goes to stderr as one line (\"OnGo called\"); a bad script exits 2",
        RunPreview},
    Command{"import",
            "IMAGE -o FILE.lmd [--into FILE.lmd] [--name NAME] [--dither] [--threshold N] "
            "[--invert | --opaque]",
            "turn a PNG, BMP or JPEG image into a 1-bit bitmap of whole 16 x 16 tiles (at most "
            "10 x 10 tiles; a larger image is scaled down keeping its proportions) and add it, "
            "selected, to a new application or to the one --into names, saved as FILE.lmd. "
            "Pixels at least as bright as N (0..255, default 128) are set, transparent ones "
            "stay clear; --dither shades with an 8 x 8 ordered dither instead; --invert sets the "
            "dark pixels instead of the bright ones; --opaque sets every opaque pixel whatever "
            "its colour (for an icon on a transparent ground). NAME must begin "
            "with BitmapData and be unused (default: the next BitmapData number). An unreadable "
            "or empty image writes nothing and exits 1",
            RunImport},
    Command{"build",
            "FILE|--new [--compile-only] [--port DEV] [--eeprom] [--library DIR] [-o OUT.binary]",
            "generate, write the objects, compile with propellent and (without --compile-only) "
            "load the Propeller's RAM over the serial port (--eeprom: program its EEPROM and "
            "run), printing the Output pane's lines; exit 1 on a compile error or a failed load "
            "(the error lines on stderr). The compiler is LUMORA_SPIN_COMPILER or "
            "openspin/flexspin on PATH; the port is DEV or the only serial port present; "
            "LUMORA_PROPELLER_LOADER names another loader's command line ({image}, {port}, "
            "{mode}) to load with instead; --library names the Propeller library folder; -o "
            "saves the compiled image",
            RunBuild},
    Command{"simulate",
            "FILE|--new (--events SCRIPT | --events-file FILE) [--half] (-o OUT.png | "
            "--dump-tiles) [--max-ms N]",
            "compile the application with the simulator's bridge objects in place of the VGA, "
            "mouse and keyboard drivers and run it, handler code and user objects included, on "
            "a simulated Propeller; the events (as preview takes them) are handed over one at "
            "a time, each when the program waits for input again, and the screen is taken "
            "once the script is spent and the program waits again, dumped or written as "
            "preview does. Exit 1 on a compile error, a refused image or a program that does "
            "not get back to waiting for input within N simulated milliseconds (default "
            "10000). The compiler is found as build finds it",
            RunSimulate},
};

}  // namespace

// The span views a static constexpr array, so it stays valid for the whole run and lists the
// commands in table order.
std::span<const Command> Commands() {
    return kCommands;
}

}  // namespace lumora::cli
