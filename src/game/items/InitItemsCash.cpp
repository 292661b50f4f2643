// The money and key rows of the item table: the three coins and the green
// gem (ids 1 to 4), the four keys and the three kinds of broken key (ids 5
// to 11). The data initialiser's `i` holds the id being filled.
#include "game/GameCode.h"
#include "game/items/ItemBlocks.h"
#include "game/items/ItemTable.h"

using namespace ItemRow;

namespace {
struct Cash {
    int32_t id;
    const char *name, *plural;
    int32_t r, g, b, sprite;
    double value, tier;  // 0: left at the default
    const char *description, *flavour, *pluralFlavour;
};

const Cash CASH[] = {
    {1, "Bronze Coin", "Bronze Coins", 207, 114, 52, GameSprite::bronze_coin_item_spr, 0, 0,
     "The lowest form of currency, used to purchase from shops.#A silver coin is worth 10 bronze coins.",
     "A single, sad, lonely bronze coin.", "A handful of bronze coins."},
    {2, "Silver Coin", "Silver Coins", 163, 199, 205, GameSprite::silver_coin_item_spr, 10, 0,
     "Used to purchase from shops.#A silver coin is worth 10 bronze coins.#A gold coin is worth 10 silver coins.",
     "A shiney silver coin.", "A handful of silver coins."},
    {3, "Gold Coin", "Gold Coins", 239, 185, 112, GameSprite::gold_coin_item_spr, 10, 2,
     "Used to purchase from shops.#A gold coin is worth 10 silver coins.", "A single gleaming coin, full of potential.",
     "A handful of gold coins."},
    {4, "Green Gem", "Green Gems", 197, 234, 136, GameSprite::green_gem_spr, 1, 3,
     "Can be exchanged at shops for 1 gold coin, but may have other uses too.",
     "A beautiful green gem, sometimes put in jars for good luck. Well, good luck for whoever finds it at least.",
     "A collection of green gems, worth quite a lot."},
};

struct Key {
    int32_t id;
    const char *name, *plural;
    int32_t r, g, b;
    double image, value, tier;
    const char *description, *flavour, *pluralFlavour;
};

const Key KEYS[] = {
    {5, "Rusty Key", "Rusty Keys", 84, 84, 84, 0, 0, 0, "Used to unlock doors with rusted locks.",
     "An old key that feels like it will fall apart at a moment's notice.", "A couple of rusty keys."},
    {6, "Bronze Key", "Bronze Keys", 207, 114, 52, 1, 10, 2, "Used to unlock bronze locks.",
     "You're not convinced someone would actually make a key out of bronze, seems more like copper.",
     "You're not convinced someone would actually make keys out of bronze, seems more like copper."},
    {7, "Silver Key", "Silver Keys", 163, 199, 205, 2, 10, 3, "Used to unlock silver locks.",
     "Something tells you this isn't really silver, probably just really polished metal.",
     "Something tells you these aren't really silver, probably just really polished metal."},
    {8, "Gold Key", "Gold Keys", 239, 185, 112, 3, 10, 4, "Used to unlock gold locks.",
     "Probably just brass, since if this were really gold, it'd be worth a lot more than all the other junk here.",
     "Probably just brass, since if these were really gold, they'd be worth a lot more than all the other junk "
     "here."},
};

struct Fragments {
    int32_t id;
    const char* name;
    int32_t r, g, b;
    double image;
};

const Fragments FRAGMENTS[] = {
    {9, "Bronze Key Fragments", 207, 114, 52, 0},
    {10, "Silver Key Fragments", 163, 199, 205, 1},
    {11, "Gold Key Fragments", 239, 185, 112, 2},
};

int32_t Begin(CInstance* self, int32_t id) { return ItemBlock_Begin(self, id); }
}  // namespace

RValue* tsl_Script_InitItems_Cash(CInstance* self, CInstance*, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_InitItems_Cash", 1);
    ScriptResult_Begin(result);
    for (const Cash& c : CASH) {
        const int32_t i = Begin(self, c.id);
        SetItemData(Name, i, c.name);
        SetItemData(Colour, i, Rgb(c.r, c.g, c.b));
        SetItemData(Description, i, c.description);
        SetItemData(FlavourText, i, c.flavour);
        SetItemData(PluralName, i, c.plural);
        SetItemData(PluralFlavourText, i, c.pluralFlavour);
        SetItemData(Category, i, "Cash");
        SetItemData(ItemType, i, 14);
        SetItemData(MaxStack, i, 999);
        SetItemData(Sprite, i, c.sprite);
        if (c.value != 0) SetItemData(Value, i, c.value);
        if (c.tier != 0) SetItemData(Tier, i, c.tier);
        SetItemData(AutoPickUp, i, 1);
    }
    return result;
}

RValue* tsl_Script_InitItems_Keys(CInstance* self, CInstance*, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_InitItems_Keys", 1);
    ScriptResult_Begin(result);
    for (int32_t i = Begin(self, 5); i <= 8; i = Begin(self, i + 1)) {
        SetItemData(Category, i, "Key");
        SetItemData(ItemType, i, 0);
        SetItemData(MaxStack, i, 50);
        SetItemData(AutoPickUp, i, 1);
        SetItemData(Sprite, i, GameSprite::key_icon_spr);
        SetItemData(StackSprite, i, GameSprite::key_spr);
        SetItemData(Highlighted, i, 1);
    }
    trace.SetLine(2);
    for (const Key& k : KEYS) {
        const int32_t i = Begin(self, k.id);
        SetItemData(Name, i, k.name);
        SetItemData(PluralName, i, k.plural);
        SetItemData(Colour, i, Rgb(k.r, k.g, k.b));
        SetItemData(Description, i, k.description);
        if (i == 5) SetItemData(EffectText, i, "Will probably rust away by the next floor.");
        SetItemData(FlavourText, i, k.flavour);
        SetItemData(PluralFlavourText, i, k.pluralFlavour);
        SetItemData(ImageIndex, i, k.image);
        if (i == 5) {
            SetItemData(NextFloorItem, i, 0);
        } else {
            SetItemData(Value, i, k.value);
            SetItemData(Tier, i, k.tier);
        }
    }
    trace.SetLine(3);
    for (int32_t i = Begin(self, 9); i <= 11; i = Begin(self, i + 1)) {
        SetItemData(Category, i, "Key");
        SetItemData(ItemType, i, 0);
        SetItemData(MaxStack, i, 50);
        SetItemData(Sprite, i, GameSprite::shattered_key_spr);
        SetItemData(Description, i, "Shards of what used to be a key.");
        SetItemData(FlavourText, i,
                    "Isn't it strange how the same item is considered worthless just be being in more than 1 piece.");
        SetItemData(UseScript, i, GameScript::ItemScript_ShatteredKey);
        SetItemData(UseText, i, "Convert to coins");
    }
    trace.SetLine(4);
    for (const Fragments& f : FRAGMENTS) {
        const int32_t i = Begin(self, f.id);
        SetItemData(Name, i, f.name);
        SetItemData(Colour, i, Rgb(f.r, f.g, f.b));
        SetItemData(ImageIndex, i, f.image);
    }
    return result;
}
