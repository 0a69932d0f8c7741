/*
 * Steps a list position back two places, wrapping past the start to the list's end.
 */
#include "preview/page_step.h"

int PageUpIndex(int listIndex, int listCount)
{
    if (listIndex > 1)
        return listIndex - 2;
    // With one file, 0 stays 0.
    if (listIndex == 0)
        return listCount - 2 >= 0 ? listCount - 2 : listIndex;
    if (listIndex == 1)
        return listCount - 1;
    return listIndex;
}
