/*
 * Appends JSON to one buffer as the calls arrive, so the call order is the member order. Values
 * and opening brackets pass through inicio, which writes any separator due and the escaped name.
 * m_primeiro holds one flag per open object or array, so each opening call needs its matching
 * close before resultado is read.
 */
#include "documents/signature/JsonOrdenado.h"

namespace assinatura {

JsonOrdenado::JsonOrdenado(QByteArray separador) : m_sep(std::move(separador)) {}

QByteArray JsonOrdenado::Escapa(const QString &texto)
{
    QByteArray r("\"");
    for (const char c : texto.toUtf8()) {
        // Plain char may be signed; without the cast, UTF-8 bytes from 0x80 up would compare below
        // 0x20 and be escaped one by one.
        const unsigned char u = static_cast<unsigned char>(c);
        switch (c) {
        case '"': r += "\\\""; break;
        case '\\': r += "\\\\"; break;
        case '\n': r += "\\n"; break;
        case '\r': r += "\\r"; break;
        case '\t': r += "\\t"; break;
        case '\b': r += "\\b"; break;
        case '\f': r += "\\f"; break;
        default:
            if (u < 0x20)
                r += QByteArray("\\u00") + QByteArray::number(u, 16).rightJustified(2, '0');
            else
                r += c;
        }
    }
    r += '"';
    return r;
}

void JsonOrdenado::inicio(const QString &nome)
{
    // An empty stack means the top value, which takes no separator. Otherwise the flag is true
    // until the level's first entry: 1, 2 gives "1,2", not ",1,2".
    if (!m_primeiro.isEmpty()) {
        if (!m_primeiro.last())
            m_saida += m_sep;
        m_primeiro.last() = false;
    }
    if (!nome.isEmpty())
        m_saida += Escapa(nome) + ':';
}

JsonOrdenado &JsonOrdenado::abreObjeto(const QString &nome)
{
    inicio(nome);
    m_saida += '{';
    m_primeiro << true;
    return *this;
}

JsonOrdenado &JsonOrdenado::fechaObjeto()
{
    m_primeiro.removeLast();
    m_saida += '}';
    return *this;
}

JsonOrdenado &JsonOrdenado::abreLista(const QString &nome)
{
    inicio(nome);
    m_saida += '[';
    m_primeiro << true;
    return *this;
}

JsonOrdenado &JsonOrdenado::fechaLista()
{
    m_primeiro.removeLast();
    m_saida += ']';
    return *this;
}

JsonOrdenado &JsonOrdenado::texto(const QString &nome, const QString &valor)
{
    inicio(nome);
    m_saida += Escapa(valor);
    return *this;
}

JsonOrdenado &JsonOrdenado::numero(const QString &nome, qint64 valor)
{
    inicio(nome);
    m_saida += QByteArray::number(valor);
    return *this;
}

JsonOrdenado &JsonOrdenado::logico(const QString &nome, bool valor)
{
    inicio(nome);
    m_saida += valor ? "true" : "false";
    return *this;
}

} // namespace assinatura
