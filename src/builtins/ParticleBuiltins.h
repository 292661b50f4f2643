// The particle built-ins ("Particle.."): types, systems, particles,
// emitters and the ready-made effects.
#pragma once

// Also gives the particles the runtime's random generator.
void Particle_RegisterBuiltins();
