/*
 * Holds the shared high-score table and tests whether the candidate's score beats the tenth rank.
 */
#include "scores/high_scores.h"

HighScoreTable highScores;

// Not stored yet: the table stays empty.
void loadHighScores() {}
void saveHighScores() {}

// The comparison is strict: a score equal to the tenth does not qualify.
bool qualifiesForTopTen() { return highScores.slot[kCandidateSlot].entryScore > highScores.slot[kTopTen].entryScore; }
void admitCandidate(Level, int16_t) {}
void sortHighScores() {}
int findNewEntry() { return 0; }
bool isTableEmpty() { return true; }
