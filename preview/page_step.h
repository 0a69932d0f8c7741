#pragma once

// The file list position that makes the next slide-show step show the
// picture before the one shown last (the list position already points one
// past it). -1 stands for no selection and stays so.
int PageUpIndex(int listIndex, int listCount);
