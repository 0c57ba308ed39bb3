// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#include "web/pagelayout.h"

#include "board/boardlayout.h"
#include "board/boardmodel.h"
#include "classview/classtexts.h"
#include "core/japanesefamilies.h"
#include "core/jsonwriter.h"
#include "graph/graphlayout.h"
#include "help/helplayout.h"
#include "help/helptext.h"
#include "pool/protocol.h"
#include "web/canvasrecorder.h"

#include <cmath>
#include <optional>

namespace nuperako::web {

namespace {

// The page draws the windows' frames itself: a title bar this high, in pixels,
// with a close box that a screen reader calls by this name.
constexpr int kTitleBarHeight = 24;
constexpr const char *kCloseBoxName = "閉じる";

// A colour as text at the pages' usual size: the same hue, darkened until it stands out from the
// lightest grey a page or a button has beneath it by WCAG's 4.5:1 (the board's large labels keep
// their colours, which large text may).
double luminance(Rgb c)
{
    // Converts one 0–255 sRGB channel to linear light; values up to 0.04045 lie on the straight
    // segment of the curve and the rest on its power-2.4 part. For example, 232 gives about 0.807.
    const auto linear = [](int channel) {
        const double v = channel / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    // Relative luminance as WCAG weighs it: green counts most and blue least. White comes to 1.0
    // and black to 0.
    return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
}
// A missing colour comes back missing. A colour that already contrasts enough comes back
// unchanged.
std::optional<Rgb> legible(std::optional<Rgb> c)
{
    // The face's luminance is about 0.807, so a colour passes once its own luminance is at most
    // about 0.140, since (0.807 + 0.05) / (L + 0.05) must reach 4.5.
    constexpr Rgb kLightestFace{232, 232, 232};
    constexpr double kContrast = 4.5;
    const double face = luminance(kLightestFace);
    // Each pass takes a tenth off every channel until the ratio holds. The loop ends because
    // integer truncation keeps lowering any nonzero channel, and black passes at about 17:1. For
    // example, pure green (0, 255, 0) steps through 229, 206, 185, 166, 149 and 134 to (0, 120,
    // 0), whose luminance of about 0.134 first meets the bound.
    while (c && (face + 0.05) / (luminance(*c) + 0.05) < kContrast) {
        const auto darker = [](std::uint8_t channel) { return static_cast<std::uint8_t>(channel * 9 / 10); };
        c = Rgb{darker(c->red), darker(c->green), darker(c->blue)};
    }
    return c;
}

// Writes [left, top, width, height] in pixels. Each twips value is converted on its own, so the
// width is pixels(width), not the difference of the converted edges.
void rect(JsonWriter &json, const TwipsRect &r)
{
    json.beginArray().value(pixels(r.left)).value(pixels(r.top)).value(pixels(r.width)).value(pixels(r.height));
    json.endArray();
}

// A line one pixel high with both ends drawn, as the desktop's.
void lineRect(JsonWriter &json, const TwipsRect &r)
{
    const int left = pixels(r.left);
    // The width runs from the left pixel to the right edge's pixel inclusive, hence the + 1. For
    // example, if the edges convert to 10 and 110, the line is 101 pixels wide and always 1 high.
    json.beginArray().value(left).value(pixels(r.top)).value(pixels(r.left + r.width) - left + 1).value(1).endArray();
}

// Writes a text cell with two colours: "color" as given, and "legible", the same hue darkened by
// legible(). The page can then pick one by the text's size.
void label(JsonWriter &json, const char *id, std::string_view text, const TwipsRect &place, std::optional<Rgb> c,
           bool italic, const std::string &speech)
{
    json.beginObject().key("id").value(id).key("text").value(text).key("rect");
    rect(json, place);
    json.key("color");
    json.cssColor(c);
    json.key("legible");
    json.cssColor(legible(c));
    json.key("italic").value(italic).key("speech").value(speech).endObject();
}

// The inside of a picture box placed at r, in pixels.
void inside(JsonWriter &json, const TwipsRect &r)
{
    // The picture box's usable pixel size, as insideOf() works it out from the placed rectangle.
    const PixelSize size = insideOf(r);
    json.beginArray().value(size.width).value(size.height).endArray();
}

void board(JsonWriter &json)
{
    using namespace boardlayout;
    // Writes the board's window: its caption, client area, dividing line, two point sizes,
    // buttons, per-player pictures and labels, tally, and exit dialog, as one object.
    json.beginObject().key("caption").value(kCaption).key("client");
    rect(json, kClientArea);
    json.key("line");
    lineRect(json, kLine);
    json.key("labelPointSize").value(kLabelPointSize).key("actionPointSize").value(kActionPointSize);

    json.key("buttons").beginArray();
    for (std::size_t b = 0; b < kButtonCount; ++b) {
        const ButtonElement &e = kButtonElements[b];
        // Button ids count from "Command1", so element b of kButtonElements is named Command(b +
        // 1).
        json.beginObject().key("id").value("Command" + std::to_string(b + 1)).key("caption").value(e.caption);
        json.key("rect");
        rect(json, e.place);
        json.key("large").value(e.large).endObject();
    }
    json.endArray();

    json.key("players").beginArray();
    for (const Player p : kPlayers) {
        const PlayerElements &e = kPlayerElements[index(p)];
        json.beginObject().key("pictures").beginArray();
        // A picture is written for every hand. Its id comes from the hand's code minus one, so
        // hand codes start at 1, and ids 0–2 are the pictures while ids 3 and 4 are the name and
        // result cells.
        for (const Hand h : kHands)
            json.beginObject()
                .key("id")
                .value(e.ids[static_cast<std::size_t>(code(h) - 1)])
                .key("speech")
                .value(handSpeech(p, h))
                .key("picture")
                .value(handName(h))
                .endObject();
        json.endArray().key("rect");
        rect(json, {e.left, kPictureTop, kPictureWidth, kPictureHeight});
        json.key("name");
        label(json, e.ids[3], e.name, nameCell(p), std::nullopt, false, e.name);
        json.key("result");
        // The result cell starts with empty text and no colour; only its place and speech are
        // fixed here.
        label(json, e.ids[4], "", resultCell(p), std::nullopt, false, resultSpeech(p));
        json.endObject();
    }
    json.endArray();

    json.key("headings").beginArray();
    // The loop runs over kHeadings, and each heading's caption is read from kTallyColumns at the
    // same index.
    for (std::size_t column = 0; column < kHeadings.size(); ++column) {
        const std::string_view caption = kTallyColumns[column];
        label(json, kHeadings[column].id, caption, kHeadings[column].place, std::nullopt, false, std::string(caption));
    }
    json.endArray().key("rows").beginArray();
    // The row index doubles as the Count value, so kTallyRows and kTallyCells must list their rows
    // in Count's order.
    for (std::size_t c = 0; c < kCountCount; ++c) {
        const TallyRow &row = kTallyRows[c];
        const auto &ids = kTallyCells[c].ids;
        const auto count = static_cast<Count>(c);
        json.beginObject().key("caption");
        // All three cells of a row share the row's colour and italic style. Only the caption cell
        // has fixed text; the count and ratio cells start empty.
        label(json, ids[0], row.caption, tallyCell(count, 0), row.color, row.italic, std::string(row.caption));
        json.key("count");
        label(json, ids[1], "", tallyCell(count, 1), row.color, row.italic, cellSpeech(count, 1));
        json.key("ratio");
        label(json, ids[2], "", tallyCell(count, 2), row.color, row.italic, cellSpeech(count, 2));
        json.endObject();
    }
    json.endArray();

    // The answers are written as plain ints, the numbers the page later passes back to
    // WebBoard::exitAnswered.
    json.key("exit")
        .beginObject()
        .key("question")
        .value(kExitQuestion)
        .key("title")
        .value(kExitTitle)
        .key("yes")
        .value(static_cast<int>(kAnswerYes))
        .key("no")
        .value(static_cast<int>(kAnswerNo))
        .key("yesCaption")
        .value(kAnswerYesCaption)
        .key("noCaption")
        .value(kAnswerNoCaption)
        .endObject();
    json.endObject();
}

void pictureWindow(JsonWriter &json, const PictureWindowLayout &window)
{
    // Writes a framed window that holds one picture: its client area, close button, dividing line,
    // and the picture's rectangle, pixel size and point size.
    json.beginObject().key("caption").value(window.caption).key("client");
    rect(json, window.clientArea);
    json.key("close").beginObject().key("caption").value(window.closeCaption).key("rect");
    rect(json, window.close);
    json.endObject().key("line");
    lineRect(json, window.line);
    json.key("picture").beginObject().key("rect");
    rect(json, window.picture);
    json.key("inside");
    inside(json, window.picture);
    // The first endObject closes "picture" and the second closes the window.
    json.key("pointSize").value(window.picturePointSize).endObject().endObject();
}

// What the teachers' page shows beside the board's tally: the kinds of result, and the teacher's texts.
void teacher(JsonWriter &json)
{
    using namespace classtexts;
    json.beginObject().key("kinds").beginArray();
    for (const ResultKind kind : kResultKinds) {
        json.beginObject().key("name").value(nameOf(kind)).key("color");
        // Result-kind colours are written only in their darkened, legible form, since the
        // teacher's page shows them as text at the usual size.
        json.cssColor(legible(colorOf(kind)));
        json.endObject();
    }
    json.endArray().key("texts").beginObject();
    // Each pair becomes one key of "texts", written in this order. Adding a text needs only a new
    // pair here.
    const std::pair<const char *, std::string_view> texts[] = {
        {"title", kTitle},
        {"code", kCode},
        {"address", kAddress},
        {"hideNames", kHideNames},
        {"newClass", kNewClass},
        {"reveal", kReveal},
        {"lock", kLock},
        {"export", kExport},
        {"graph", kGraph},
        {"funnel", kFunnel},
        {"remove", kRemove},
        {"removeQuestion", kRemoveQuestion},
        {"removeTitle", kRemoveTitle},
        {"removeSeat", kRemoveSeat},
        {"askPrediction", kAskPrediction},
        {"closePrediction", kClosePrediction},
        {"pause", kPause},
        {"resume", kResume},
        {"predictions", kPredictions},
        {"newClassQuestion", kNewClassQuestion},
        {"newClassTitle", kNewClassTitle},
        {"newClassFailed", kNewClassFailed},
        {"exportFailed", kExportFailed},
        {"wrongPassword", kWrongPassword},
        {"notOpened", kNotOpened},
    };
    for (const auto &[key, text] : texts)
        json.key(key).value(text);
    json.key("status").beginObject().key("connected").value("").key("offline").value(kTeacherOffline);
    json.key("forbidden").value(kWrongKey).key("unknown").value(kTeacherClassNotOpen).endObject();
    json.endObject().endObject();
}

// A student's window of the class, as wide as the graph's window and as high as the board's, over both.
void classWindow(JsonWriter &json)
{
    using namespace classtexts;
    const TwipsRect graph = kGraphWindow.clientArea;
    const TwipsRect boardArea = boardlayout::kClientArea;
    json.beginObject().key("caption").value(kClassWindow).key("client");
    // Takes left and width from the graph window's client area, and top and height from the
    // board's. For example, a graph area at left L and width W with a board area at top T and
    // height H gives {L, T, W, H}.
    rect(json, {graph.left, boardArea.top, graph.width, boardArea.height});
    // Its close button where the graph window has its own.
    json.key("close").beginObject().key("caption").value(kGraphWindow.closeCaption).key("rect");
    rect(json, kGraphWindow.close);
    json.endObject();
    json.key("notRevealed").value(kNotRevealed).key("graph").value(kGraph).key("funnel").value(kFunnel);
    json.key("predictions").value(kPredictions);
    json.endObject();
}

// The questions a teacher asks the class, and what each takes: options, or a number up to most.
void questions(JsonWriter &json)
{
    using namespace classtexts;
    json.beginArray();
    for (const Question &q : kQuestions) {
        json.beginObject().key("text").value(q.text).key("shortText").value(q.shortText).key("options").beginArray();
        // Only the first optionCount entries of options are written, so unused slots stay out of
        // the page.
        for (std::size_t o = 0; o < q.optionCount; ++o)
            json.value(q.options[o]);
        // "most" comes from mostAnswer(), the upper bound the page uses for a numeric answer.
        json.endArray().key("most").value(q.mostAnswer()).endObject();
    }
    json.endArray();
}

// What of the class's protocol (pool/protocol.h) the pages' JavaScript speaks itself: a teacher's
// page opens and follows its class; the rest the module's models say and read.
void protocolTable(JsonWriter &json)
{
    using namespace protocol;
    json.beginObject().key("types").beginObject();
    // Each name is written as both key and value. The page looks up a message type or field by its
    // own text and gets back exactly the string the protocol uses.
    for (const std::string_view type : {kOpen, kFollow, kOpened, kClassView})
        json.key(type).value(type);
    json.endObject().key("fields").beginObject();
    for (const std::string_view f : {field::kType, field::kClass, field::kPassword, field::kKey})
        json.key(f).value(f);
    json.endObject()
        .key("unknownClass")
        .value(kUnknownClassCode)
        .key("forbidden")
        .value(kForbiddenCode)
        .key("socketPath")
        .value(kSocketPath)
        .key("classParameter")
        .value(kClassParameter)
        .key("keyParameter")
        .value(kKeyParameter)
        .key("teacherSettingsPath")
        .value(kTeacherSettingsPath)
        .key("qrPath")
        .value(kQrPath)
        .key("exportPath")
        .value(kExportPath)
        .key("keyHeader")
        .value(kKeyHeader)
        .key("seatLength")
        .value(static_cast<int>(kMaxSeatLength))
        .endObject();
}

} // namespace

std::string pageLayout()
{
    // Builds the whole page description as one JSON object. The order of the keys here is the
    // order they appear in the text.
    JsonWriter json;
    json.beginObject().key("board");
    board(json);
    json.key("graph");
    pictureWindow(json, kGraphWindow);
    json.key("help");
    pictureWindow(json, kHelpWindow);
    // The help picture's name sits beside the help window rather than inside it, because
    // pictureWindow() writes only layout.
    json.key("helpName").value(kHelpPictureName);
    json.key("fonts").beginArray();
    for (const std::string_view family : kJapaneseFamilies)
        json.value(family);
    json.endArray();
    // The frame's title-bar height and close-box name are the two constants at the top of this
    // file.
    json.key("frame").beginObject().key("titleHeight").value(kTitleBarHeight).key("closeName").value(kCloseBoxName);
    json.endObject().key("protocol");
    protocolTable(json);
    json.key("teacher");
    teacher(json);
    json.key("classWindow");
    classWindow(json);
    json.key("questions");
    questions(json);
    json.endObject();
    return json.text();
}

std::string helpPage(double lineHeightPixels)
{
    // Sizes the recorder's pixel grid to the help picture's inside. Its scale is that size times
    // kTwipsPerPixel, so a drawing given in twips lands pixel for pixel.
    const PixelSize inside = insideOf(kHelpWindow.picture);
    // The help's picture keeps twips as its coordinates.
    CanvasRecorder recorder(
        PixelGrid(inside.width, inside.height, inside.width * kTwipsPerPixel, inside.height * kTwipsPerPixel),
        lineHeightPixels);
    // The help is drawn into the recorder before any JSON is written. The recording is then
    // emitted after the text lines, under "drawing".
    printHelp(recorder);
    JsonWriter json;
    json.beginObject().key("lines").beginArray();
    for (const std::string &line : helpText())
        json.value(line);
    json.endArray().key("drawing");
    recorder.write(json);
    json.endObject();
    return json.text();
}

} // namespace nuperako::web
