// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// What a class's teacher reads, in the desktop's window and on the teachers'
// page alike, and what its students read of the class on their pages. "%1"
// stands for what is filled in.
namespace nuperako::classtexts {

inline constexpr std::string_view kTitle = "ぬぺらこ クラス集計";
inline constexpr std::string_view kCode = "クラスのコード";
inline constexpr std::string_view kAddress = "生徒のアドレス";
inline constexpr std::string_view kNoPage =
    "生徒のページがありません（ブラウザー版なしで作られています）。生徒は参加できません。";
inline constexpr std::string_view kHideNames = "名前を隠す（番号だけ）";
inline constexpr std::string_view kNewClass = "新しいクラス…";
inline constexpr std::string_view kReveal = "生徒に見せる";
inline constexpr std::string_view kLock = "参加を締め切る";
inline constexpr std::string_view kExport = "書き出す（CSV）…";
inline constexpr std::string_view kGraph = "クラス全体の割合";
inline constexpr std::string_view kFunnel = "実験ごとの割合";
inline constexpr std::string_view kRemove = "取り除く…";
inline constexpr std::string_view kRemoveQuestion =
    "%1\nをクラスの集計から取り除きますか？\nその生徒の画面では、新しい実験が始まります。";
inline constexpr std::string_view kRemoveTitle = "実験を取り除く";
inline constexpr std::string_view kRemoveSeat = "席を取り除く…";
inline constexpr std::string_view kRemoveSeatQuestion = "%1\nの席を、そのすべての実験とともにクラスの集計から取り除きま"
                                                        "すか？\nその席からは、このクラスにもう参加できません。";
inline constexpr std::string_view kRemoveSeatTitle = "席を取り除く";
inline constexpr std::string_view kNewClassQuestion =
    "新しいクラスを始めますか？\nクラス %1 の実験は保存されたまま残ります。生徒は新しいアドレスから参加します。";
inline constexpr std::string_view kNewClassTitle = "新しいクラス";
inline constexpr std::string_view kNewClassFailed = "新しいクラスを作れませんでした。";
inline constexpr std::string_view kExportFailed = "書き出せませんでした。";
// What the teachers' page says of its link to the class, and of opening one.
inline constexpr std::string_view kTeacherOffline = "つながっていません（つなぎなおしています）";
inline constexpr std::string_view kWrongKey = "このクラスのかぎがちがいます。先生のリンクを確かめてください。";
inline constexpr std::string_view kTeacherClassNotOpen = "このクラスは開かれていません。";
inline constexpr std::string_view kWrongPassword = "パスワードがちがいます。";
inline constexpr std::string_view kNotOpened = "クラスを開けませんでした（%1）。";

// What the class's strip above a student's board says of the link to the class.
inline constexpr std::string_view kConnected = "つながっています";
inline constexpr std::string_view kSending = "送っています";
inline constexpr std::string_view kOffline = "つながっていません（あとで送ります）";
inline constexpr std::string_view kClassNotOpen = "このクラスは開かれていません";
inline constexpr std::string_view kExperimentRemoved = "先生がこの実験を集計から外しました。新しい実験を始めてください";
inline constexpr std::string_view kClassLocked = "このクラスの参加は締め切られています";
inline constexpr std::string_view kSeatRemoved = "先生がこの席をクラスから外しました";
inline constexpr std::string_view kAddressFull = "この端末からは、これ以上の席で参加できません";

// The questions a teacher asks the class before it plays, and what may be answered: a choice's
// answer is its option's index, a number's an integer from 0 to kMostNumber.
inline constexpr int kMostNumber = 100;
struct Question {
    std::string_view text;
    std::string_view shortText; // beside its answers in a picture
    std::array<std::string_view, 4> options;
    std::size_t optionCount = 0; // none: a number
    [[nodiscard]] constexpr bool takesNumber() const { return optionCount == 0; }
    [[nodiscard]] constexpr int mostAnswer() const
    {
        return takesNumber() ? kMostNumber : static_cast<int>(optionCount) - 1;
    }
};
inline constexpr std::array<Question, 3> kQuestions{{
    {"3人でじゃんけんを1回します。いちばん出やすいのはどれだと思いますか？",
     "いちばん出やすいのは",
     {"あいこ", "一人勝ち", "一人負け", "どれも同じくらい"},
     4},
    {"100回やると、あいこは何回くらいだと思いますか？", "100回のうちのあいこ", {}, 0},
    {"10回と1000回、割合が1/3に近くなりやすいのはどちら？",
     "1/3に近くなりやすいのは",
     {"10回", "1000回", "どちらも同じ"},
     3},
}};
inline constexpr std::string_view kAskPrediction = "予想を聞く";
inline constexpr std::string_view kClosePrediction = "予想を締め切る";
inline constexpr std::string_view kPause = "一時停止";
inline constexpr std::string_view kResume = "再開";
inline constexpr std::string_view kPredictions = "予想";
inline constexpr std::string_view kAnswered = "答えた生徒　%1 / %2人";
inline constexpr std::string_view kMedian = "中央値 %1";
inline constexpr std::string_view kMeasured = "クラスの結果";
// What a student's board says while the teacher holds it.
inline constexpr std::string_view kAsking = "先生が予想を聞いています";
inline constexpr std::string_view kPaused = "先生が止めています";

// The students' window of their class.
inline constexpr std::string_view kClassWindow = "クラス";
inline constexpr std::string_view kNotRevealed = "先生がまだクラスを見せていません。";
inline constexpr std::string_view kYou = "あなた";

} // namespace nuperako::classtexts
