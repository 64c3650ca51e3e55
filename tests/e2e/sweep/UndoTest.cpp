// After every command and edit of every sample session, one undo gives back
// the project as it was before it, and the same step taken again after that
// undo gives the same project, apart from the ids of the elements it creates
// and the running element numbers.
#include "SweepRun.hpp"

#include <gtest/gtest.h>

namespace {

session::Session FirstSteps(const session::Session& session, size_t count) {
    session::Session first = session;
    first.steps.resize(count);
    return first;
}

void Append(session::Session& session, std::string kind, session::StepAction action) {
    session.steps.push_back(
        session::Step{static_cast<int>(session.steps.size()) + 1, std::move(kind), std::move(action)});
}

class UndoTest : public ::testing::TestWithParam<std::string> {};

TEST_P(UndoTest, OneUndoGivesBackTheProjectAndTheStepTakenAgainGivesTheSameProject) {
    const session::Session session = sweep::LoadSample(GetParam());
    // The watched run undoes every step once where it stands and goes on.
    const sweep::WatchedRun whole = sweep::RunWatched(session);
    ASSERT_FALSE(whole.sessionError) << *whole.sessionError;
    for (const std::string& problem : whole.problems)
        ADD_FAILURE() << problem;

    for (size_t i = 0; i < session.steps.size(); ++i) {
        const session::Step& step = session.steps[i];
        const int number = step.number;
        // A palette step closes the palette: after its undo there is none to click.
        if (whole.undoStepsMade.count(number) == 0 ||
            std::holds_alternative<session::PaletteStep>(step.action))
            continue;
        const session::Session once = FirstSteps(session, i + 1);
        session::Session again = once;
        if (whole.undoStepsMade.at(number) > 0) Append(again, "undo", session::UndoStep{1});
        // The host's undo leaves the add-on's palette as it is, and the
        // command is refused while it is open: the user closes it first.
        const bool openedPalette =
            whole.paletteOpenAfter.at(number) && (i == 0 || !whole.paletteOpenAfter.at(number - 1));
        if (openedPalette) Append(again, "palette", session::PaletteStep{false});
        Append(again, step.kind, step.action);

        const sweep::WatchedRun first = sweep::RunWatched(once);
        const sweep::WatchedRun second = sweep::RunWatched(again);
        ASSERT_FALSE(second.sessionError) << *second.sessionError;
        for (const std::string& problem : second.problems)
            ADD_FAILURE() << problem;
        EXPECT_EQ(sweep::WithoutCreatedIds(second.project, session.projectPath),
                  sweep::WithoutCreatedIds(first.project, session.projectPath))
            << "step " << number << " (" << step.kind << ") taken again after its undo";
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, UndoTest, ::testing::ValuesIn(sweep::SampleSessionNames()),
                         [](const auto& info) { return sweep::AsTestName(info.param); });

} // namespace
