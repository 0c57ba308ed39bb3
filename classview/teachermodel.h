// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#pragma once

#include "classview/classdrawing.h"
#include "classview/funnel.h"
#include "core/tallyrows.h"
#include "pool/followedclass.h"
#include "pool/messages.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace nuperako::classview {

// The followed class as its teacher sees it, in the desktop's window and on
// the teachers' page alike: the class as the server last showed it, the kind
// of result whose shares the funnel shows, whether names are hidden, the dot
// the teacher has chosen (by pointer, touch or keys, kept while its experiment
// is in the funnel), what may be asked and what each question says, and the
// messages it hands to the server. The views pass events in, show the state
// and carry out the requests, oldest first; they decide nothing.
class TeacherModel {
public:
    // How near a pointer must come to a dot to name or choose it, in the view's own pixels.
    static constexpr float kReachPixels = 12;

    // What the keys do, whichever view they come from.
    enum class Key {
        Next,     // the next dot
        Previous, // the one before
        Forward,  // the next dot, or on to the next control past the last one
        Back,     // the one before, or back past the first one
        Clear,    // none chosen
        Remove,   // the chosen dot taken out, after the question
    };
    // The keys, by their names as the web names them (KeyboardEvent.key); a view passes its own
    // keys in by these names. Shift+Tab goes Back.
    [[nodiscard]] static std::optional<Key> keyNamed(std::string_view name, bool shift);

    // A question for the teacher, answered with answered().
    struct Ask {
        std::string question;
        std::string title;
        friend bool operator==(const Ask &, const Ask &) = default;
    };
    // A message for the server, as the teacher's page sends it.
    struct Send {
        pool::PageMessage message;
        friend bool operator==(const Send &, const Send &) = default;
    };
    using Request = std::variant<Ask, Send>;

    // The class as the server shows it now; the chosen dot stays chosen while its experiment is in the funnel.
    void show(pool::FollowedClass followed);
    void chooseKind(ResultKind kind);
    void hideNames(bool hidden);
    // What a pointer at a point of the funnel names (a dot, or the whole class's); pixel: one of
    // the view's pixels in the funnel's own units.
    [[nodiscard]] std::optional<std::string> nameAt(PicturePoint at, PicturePoint pixel) const;
    // A click or a tap: the dot under it chosen, or none.
    void press(PicturePoint at, PicturePoint pixel);
    // False for a key that does nothing here (Tab past the last dot: the focus moves on).
    bool key(Key key);

    // The teacher asks to take the chosen experiment out, or the seat that played it with all
    // its experiments, or for a new class: the question first.
    void askRemove();
    void askRemoveSeat();
    void askNewClass();
    // The teacher's answer to the question asked last.
    void answered(bool yes);
    // The students see the class, or not; it takes new seats, or not.
    void reveal(bool revealed);
    void lock(bool locked);
    // Every student's board shows the question and waits for the answers; the question closes; every
    // board stops, or goes on.
    void askPrediction(int question);
    void closePrediction();
    void pause(bool paused);
    // "答えた生徒　12 / 30人": of the students connected, those who have answered the question asked now.
    [[nodiscard]] std::string answeredText() const;

    [[nodiscard]] const pool::FollowedClass &followed() const { return m_class; }
    [[nodiscard]] const Funnel &funnel() const { return m_funnel; }
    [[nodiscard]] ResultKind kind() const { return m_kind; }
    [[nodiscard]] bool namesHidden() const { return m_namesHidden; }
    // The chosen dot, as an index into the funnel's dots.
    [[nodiscard]] std::optional<std::size_t> chosen() const;
    [[nodiscard]] const FunnelDot *chosenDot() const;
    [[nodiscard]] bool mayRemove() const { return chosen().has_value(); }
    // What the screen reader hears of the graph (its title and the class's three ratios) and of the
    // funnel (its title, and the chosen dot's name).
    [[nodiscard]] std::string graphSpeech() const;
    [[nodiscard]] std::string funnelSpeech() const;
    // The file name a download of the class's experiments is saved under.
    [[nodiscard]] std::string exportName() const;

    std::vector<Request> takeRequests();

private:
    struct Chosen {
        int student;
        std::int64_t experiment;
    };
    void choose(std::optional<std::size_t> dot);
    // One dot on (+1) or back (-1); false past either end.
    bool step(int by);
    void remakeFunnel();

    pool::FollowedClass m_class;
    ResultKind m_kind = ResultKind::Aiko;
    bool m_namesHidden = false;
    Funnel m_funnel;
    std::optional<Chosen> m_chosen;
    std::optional<pool::PageMessage> m_asked; // what a yes to the question sends
    std::vector<Request> m_requests;
};

} // namespace nuperako::classview
