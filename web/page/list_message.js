'use strict';
// Reads the display's drawing list messages: a whole list, or the changes to
// the last one (the format is described beside its encoder, in
// display/draw_list_message.h). Each operation becomes a plain object named
// and shaped as `mfi-render --ops` prints it. A message that is not well
// formed is refused whole, and the list before it stays as it was.
const ListMessage = (() => {
  const kVersion = 1;
  const kWholeList = 0;
  const kChanges = 1;
  const kUnchanged = 2;  // the last list again: the display's keep-alive
  const kVarintMaxBytes = 5;
  const kTextRenderers = 9;
  const kOperations = ['clear', 'begin', 'smoothing', 'opacity', 'end', 'sprite', 'text', 'box', 'rect', 'sector',
    'error'];
  const utf8 = new TextDecoder('utf-8');

  function hex(value, digits) {
    return value.toString(16).toUpperCase().padStart(digits, '0');
  }

  class Reader {
    constructor(buffer) {
      this.data = new DataView(buffer);
      this.bytes = new Uint8Array(buffer);
      this.at = 0;
    }

    left() { return this.bytes.length - this.at; }

    need(count) {
      if (this.left() < count) throw new Error('a drawing list message cut short');
    }

    byte() {
      this.need(1);
      return this.bytes[this.at++];
    }

    varint() {
      let value = 0;
      for (let i = 0; i < kVarintMaxBytes; ++i) {
        const next = this.byte();
        value += (next & 0x7f) * 2 ** (7 * i);
        if ((next & 0x80) === 0) {
          if (value > 0xffffffff) break;
          return value;
        }
      }
      throw new Error('a number too large in a drawing list message');
    }

    svarint() {
      const bits = this.varint();
      const magnitude = Math.floor(bits / 2);
      return bits % 2 === 1 ? -magnitude - 1 : magnitude;
    }

    // A count of things at least a byte each: never more than the bytes left.
    count() {
      const value = this.varint();
      if (value > this.left()) throw new Error('a count past the end of a drawing list message');
      return value;
    }

    colour() {
      this.need(4);
      const value = this.data.getUint32(this.at, true);
      this.at += 4;
      return hex(value, 8);
    }

    float32() {
      this.need(4);
      const value = this.data.getFloat32(this.at, true);
      this.at += 4;
      return value;
    }

    float64() {
      this.need(8);
      const value = this.data.getFloat64(this.at, true);
      this.at += 8;
      return value;
    }

    string() {
      const length = this.count();
      const text = utf8.decode(this.bytes.subarray(this.at, this.at + length));
      this.at += length;
      return text;
    }

    operation() {
      const kind = this.byte();
      const op = { op: kOperations[kind] };
      switch (op.op) {
        case 'clear': op.colour = this.colour(); break;
        case 'begin': case 'end': break;
        case 'smoothing': {
          const on = this.byte();
          if (on > 1) throw new Error('a switch neither on nor off in a drawing list message');
          op.on = on === 1;
          break;
        }
        case 'opacity': op.value = this.svarint(); break;
        case 'sprite':
          op.image = this.string();
          for (const field of ['x', 'y', 'offsetY', 'pivotX', 'pivotY', 'scaleX', 'scaleY', 'angle']) {
            op[field] = this.float32();
          }
          break;
        case 'text': {
          const renderer = this.byte();
          if (renderer < 1 || renderer > kTextRenderers) throw new Error('an unknown text renderer');
          op.font = `OmegaFont${renderer}`;
          op.x = this.svarint();
          op.y = this.svarint();
          op.colour = this.colour();
          op.text = this.string();
          break;
        }
        case 'box':
          for (const field of ['x1', 'y1', 'x2', 'y2', 'filled', 'thickness']) op[field] = this.svarint();
          op.rgb = hex(this.byte(), 2) + hex(this.byte(), 2) + hex(this.byte(), 2);
          break;
        case 'rect':
          op.colour = this.colour();
          for (const field of ['x', 'y', 'width', 'height']) op[field] = this.float64();
          break;
        case 'sector':
          op.colour = this.colour();
          for (const field of ['cx', 'cy', 'radius', 'start', 'end']) op[field] = this.float64();
          break;
        case 'error': op.message = this.string(); break;
        default: throw new Error('an unknown operation in a drawing list message');
      }
      return op;
    }
  }

  // The list `buffer` gives, from `last`, the list the messages before it gave.
  function apply(buffer, last) {
    const reader = new Reader(buffer);
    if (reader.byte() !== kVersion) throw new Error('a drawing list message of another version');
    const kind = reader.byte();
    let list;
    if (kind === kWholeList) {
      list = [];
      for (let count = reader.count(); count > 0; --count) list.push(reader.operation());
    } else if (kind === kChanges) {
      const length = reader.varint();
      if (length > last.length + reader.left()) throw new Error('a list length past the end of the message');
      list = last.slice(0, length);
      let filled = list.length;
      let next = 0;
      for (let count = reader.count(); count > 0; --count) {
        const index = reader.varint();
        if (index >= length || index < next) throw new Error('a change out of order');
        if (index > filled) throw new Error('a gap among the new operations');
        list[index] = reader.operation();
        next = index + 1;
        if (index === filled) ++filled;
      }
      if (filled < length) throw new Error('a drawing list message without all its new operations');
    } else if (kind === kUnchanged) {
      list = last;
    } else {
      throw new Error('a drawing list message of an unknown kind');
    }
    if (reader.left() !== 0) throw new Error('bytes past the end of a drawing list message');
    return list;
  }

  return { apply };
})();
