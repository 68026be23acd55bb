#pragma once
// A list holding every record of its view for a while: what a list does while it hands its rows
// to a part that reads them all (the export library reads the list queue in place).
//
// Made, it switches the browse to hold every record and loads them, on the screen or out of
// view, the selection on the same record; ended, the browse goes back to reading a page at a
// time when it did before. The rows loaded stay in the list (in whatever order TakeQueueOrder
// gave them) until its next reload.
// It lives on the browse's thread, within the browse's life.

namespace zev {

class BrowseManager;

class WholeListScope {
public:
    explicit WholeListScope(BrowseManager& browse);
    ~WholeListScope();
    WholeListScope(const WholeListScope&) = delete;
    WholeListScope& operator=(const WholeListScope&) = delete;

private:
    BrowseManager& browse_;
    bool switched_ = false;
};

}  // namespace zev
