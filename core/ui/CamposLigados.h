#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

#include <deque>
#include <functional>
#include <type_traits>
#include <variant>

class QWidget;

namespace ui {

// How a bound field shows its value.
enum class TipoCampo {
    Texto,       // QLineEdit: the column's text, trimmed
    Documento,   // QLineEdit: a CPF or CNPJ column, formatted
    Data,        // QLineEdit: "dd/MM/yyyy" of a date or timestamp column
    Hora,        // QLineEdit: "HH:mm" of a timestamp column
    Dinheiro,    // QLineEdit: a money column, two decimals (text that is no number is refused with a message)
    Marca,       // QCheckBox
    Numero,      // any widget whose user property is an int (QSpinBox, a radio group's position)
    Lista,       // QComboBox: the key of the chosen entry
    Escolhido,   // a key picked elsewhere and held by the screen, its text shown in a QLineEdit
    Area,        // no value: a widget opened and closed with the fields (a page, a button)
};

// One field of a screen: its widget, where it loads from, and how it is opened and compared.
struct CampoLigado {
    TipoCampo tipo = TipoCampo::Texto;
    QWidget *widget = nullptr;
    QString coluna;               // the column it loads from; empty: the screen loads it
    int grupo = 0;                // the record that loads it, when a screen loads several
    QString legenda;              // its caption in a change description; empty: not compared
    bool comparaTexto = false;    // a list compared by the shown text instead of the key
    int opcao = -1;               // Numero compared as "position == opcao" (one caption per position)
    QList<int> codigos;           // operation codes that open it for alteration; empty: not managed
    QList<QWidget *> junto;       // widgets opened with it (its picker button, its label)
    int *chave = nullptr;         // Escolhido: the key the screen holds
    QString colunaChave;          // Escolhido: the key's column
};

// The value a field shows (text, bool, int key) and the one it is compared by.
QVariant ValorDoCampo(const CampoLigado &c);
QVariant ValorComparado(const CampoLigado &c);
// Shows a column's value; `chave` is the key column's value of a picked field.
void MostraValor(const CampoLigado &c, const QVariant &valor, const QVariant &chave = {});
// Empties the field: texts blank, first entry of a list, position 0, unticked, zero.
void LimpaCampo(const CampoLigado &c);
// Opens or closes a field with its companions; a picked field's companions (its picker button) are
// shown or hidden instead. The field takes the input color.
void HabilitaCampo(const CampoLigado &c, bool on);
// The input color of a field follows whether it is enabled.
void CorDoCampo(QWidget *w);
// Makes a typed field read-only for good.
void FixaCampo(QWidget *w);

// The fields of a screen declared once, each with the member of the data record `D` it fills, then
// loaded from a record, copied into `D`, cleared, opened per operation code and compared together.
template <class D>
class TCamposLigados {
public:
    using Membro = std::variant<std::monostate, QString D::*, int D::*, bool D::*, double D::*>;
    using Foto = QVector<QVariant>;

    // One declaration; the setters chain.
    class Campo {
    public:
        Campo &de(const QString &coluna, int grupo = 0) { c.coluna = coluna, c.grupo = grupo; return *this; }
        Campo &em(Membro m) { membro = m; return *this; }
        Campo &legenda(const QString &l) { c.legenda = l; return *this; }
        Campo &porTexto() { c.comparaTexto = true; return *this; }
        Campo &opcao(int i) { c.opcao = i; return *this; }
        Campo &codigos(const QList<int> &l) { c.codigos = l; return *this; }
        Campo &junto(const QList<QWidget *> &w) { c.junto = w; return *this; }
        Campo &chave(int *k, const QString &coluna) { c.chave = k, c.colunaChave = coluna; return *this; }
        Campo &fixo() { FixaCampo(c.widget); return *this; }
        CampoLigado c;
        Membro membro;
    };

    Campo &campo(TipoCampo tipo, QWidget *w)
    {
        m_campos.emplace_back();
        m_campos.back().c.tipo = tipo;
        m_campos.back().c.widget = w;
        return m_campos.back();
    }

    // Shows the columns of one record (`valor` answers a column's value).
    void Carrega(const std::function<QVariant(const QString &)> &valor, int grupo = 0) const
    {
        for (const Campo &f : m_campos)
            if (f.c.grupo == grupo && !f.c.coluna.isEmpty() && f.c.tipo != TipoCampo::Area)
                MostraValor(f.c, valor(f.c.coluna), f.c.chave ? valor(f.c.colunaChave) : QVariant());
    }
    // Empties the fields of a record (every record's when grupo is -1).
    void Limpa(int grupo = -1) const
    {
        for (const Campo &f : m_campos)
            if (grupo < 0 || f.c.grupo == grupo)
                LimpaCampo(f.c);
    }
    // Copies the shown values into their members.
    void Preenche(D &d) const
    {
        for (const Campo &f : m_campos)
            if (f.membro.index() != 0) {
                const QVariant v = ValorDoCampo(f.c);
                std::visit([&d, &v](auto m) {
                    if constexpr (!std::is_same_v<decltype(m), std::monostate>)
                        d.*m = v.template value<std::remove_reference_t<decltype(d.*m)>>();
                }, f.membro);
            }
    }
    // Opens each managed field when `todos` or when the user holds one of its codes.
    void Habilita(bool todos, const std::function<bool(int)> &temCodigo) const
    {
        for (const Campo &f : m_campos) {
            if (f.c.codigos.isEmpty())
                continue;
            bool on = todos;
            for (int k : f.c.codigos)
                on = on || temCodigo(k);
            HabilitaCampo(f.c, on);
        }
    }
    // The compared values now, in declaration order.
    Foto Fotografia() const
    {
        Foto foto;
        for (const Campo &f : m_campos)
            foto << (f.c.legenda.isEmpty() ? QVariant() : ValorComparado(f.c));
        return foto;
    }
    // The captions of the fields whose value differs from `antes`, in declaration order.
    QStringList Alterados(const Foto &antes) const
    {
        QStringList r;
        const Foto agora = Fotografia();
        for (int i = 0; i < agora.size() && i < antes.size(); ++i)
            if (!m_campos[size_t(i)].c.legenda.isEmpty() && agora[i] != antes[i])
                r << m_campos[size_t(i)].c.legenda;
        return r;
    }

private:
    std::deque<Campo> m_campos;
};

} // namespace ui
