#pragma once

#include <memory>
#include <string>

#include "model/document.h"
#include "model/new_application.h"
#include "model/text_encoding.h"
#include "test_files.h"

namespace lumora::testing {

// The new application with code the runtime preview cannot run: its OK button's handler sets
// the number edit from a user object's PASM cog, redraws the form and opens a message box.
// tests/fixtures/simulator/handler_application.spin is its generated source.
inline void BuildHandlerApplication(CLumoraDoc& doc) {
    StartNewApplication(doc);
    for (auto& form : doc.forms) {
        for (auto& component : form->components) {
            if (component->name == u"Button1") {
                component->handler = u"OnGo";
            }
        }
    }
    const std::size_t starting = doc.customCode.find(u"PUB OnAppStarting");
    const std::size_t body = doc.customCode.find(u"return", starting);
    doc.customCode.replace(body, 6, u"ticker.start");
    doc.customCode +=
        u"\r\nPUB OnGo\r\n"
        u"  SetNumberEditValue(@Number1, ticker.get // 4000)\r\n"
        u"  DrawForm\r\n"
        u"  MessageBox(string(\"Handler\"), string(\"Handler code ran\"))\r\n";
    auto ticker = std::make_unique<CLmObject>();
    ticker->name = u"ticker";
    ticker->fileStem = u"Ticker";
    ticker->fileName = u"Ticker.spin";
    ticker->code = FromUtf8(ReadWholeFile(LUMORA_FIXTURES_DIR "/simulator/Ticker.spin"));
    doc.objects.push_back(std::move(ticker));
}

}  // namespace lumora::testing
