/*
 * Sets the default animat settings; 8 nodes leave no hidden ones.
 */
#include "animat/animat_params.h"

void AnimatParams::SetDefaults()
{
    nodeCount = 8;
    brainDrain = 0.00001;
    visualRange = 0.5;
    initialMutation = -1;
    breedingAge = 16;
}
