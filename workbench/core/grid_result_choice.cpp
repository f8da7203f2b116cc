/*
 * Names each file of a contouring chain, exact or draft, and derives a levels file's matching
 * extents file by swapping suffixes.
 */
#include "core/grid_result_choice.h"

#include "common/result_names.hpp"
#include "core/project_paths.h"

ContourChainNames contourChainNames(const QString &futid, const QString &futmag,
                                    GridResults which)
{
    namespace suffix = velora::result_suffix;
    const bool draft = which == GridResults::draft;
    // The exact run is qualified by the grid height; a draft is qualified by the draft's qualifier
    // instead.
    const QString qualifier = draft ? suffixText(velora::result_qualifier::draft) : futmag;
    // The extents and the script never took the height; a draft's take the
    // draft's qualifier like the rest.
    const QString unheighted = draft ? qualifier : QString();
    return ContourChainNames{
        resultPath(futid, unheighted, suffixText(suffix::grid_extents)),
        resultPath(futid, qualifier, suffixText(suffix::grid_levels)),
        resultPath(futid, unheighted, suffixText(suffix::gnuplot_script)),
        resultPath(futid, qualifier, suffixText(suffix::contour_table)),
        resultPath(futid, qualifier, suffixText(suffix::contour_drawing)),
    };
}

QString gridExtentsPath(const QString &gridPath)
{
    const QString levels = suffixText(velora::result_suffix::grid_levels);
    // Any other path is returned as given, so a caller gets a usable path back rather than an
    // error.
    if (!gridPath.endsWith(levels))
        return gridPath;
    // "a-HALK.dat" loses its levels suffix and gains the extents suffix.
    return gridPath.chopped(levels.size()) + suffixText(velora::result_suffix::grid_extents);
}
