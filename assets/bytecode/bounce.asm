; Bounce: a ball rolls right, knocks a wall over and leaves the court for
; the hall, where the game ends three steps later. Every event is byte code.
.instance bumps steps
.global visits

.code ball_create
    push.d 10
    pop.v.d self.hspeed         ; the built-in motion moves the ball
    push.d 0
    pop.v.d self.bumps
    push.d 1
    pop.v.d global.visits

.code ball_step
    push.v self.x
    push.d 600
    set.d.v gt
    bf stay
    call.i room_goto_next 0
    popz.v
stay:

.code ball_hits_wall
    push.v self.bumps
    push.d 1
    add.d.v
    pop.v.v self.bumps
    push.s "bump"
    conv.s.v
    call.i show_debug_message 1
    popz.v
    push.e -2                   ; the wall: other
    pushenv done
body:
    call.i instance_destroy 0
    popz.v
done:
    popenv body

.code ball_draw
    push.s "ball"
    conv.s.v
    push.v self.y
    push.v self.x
    call.i draw_text 3
    popz.v

.code ender_create
    push.d 0
    pop.v.d self.steps
    push.s "hall, visits "
    push.v global.visits
    conv.v.s
    add.s.s
    conv.s.v
    call.i show_debug_message 1
    popz.v

.code ender_step
    push.v self.steps
    push.d 1
    add.d.v
    dup.v 0
    pop.v.v self.steps
    push.d 3
    set.d.v ge
    bf more
    push.s "the end"
    conv.s.v
    call.i show_debug_message 1
    popz.v
    call.i game_end 0
    popz.v
more:
