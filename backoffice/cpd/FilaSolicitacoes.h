#pragma once
// Reading the back office's queue: the filters as values, the one statement that reads every value of a
// row in the list's order, and the rows in the texts the list shows; the ordering of two rows by a column.
#include "backoffice/cpd/LinhaFila.h"

#include <QDate>
#include <QList>

#include <functional>
#include <memory>
#include <QByteArrayView>

namespace db {
class Connection;
class Query;
}

namespace cpd {

// The rows of one load of the queue, in the list's order. They stay on the server, in a held cursor computed
// when the load ran; a block of rows is read when one of its rows is asked for, and only the last blocks
// read stay here, so the memory the rows take does not grow with the queue. A row's texts are made the
// first time it is read within its block. Copies share the rows.
class TLinhasFila {
public:
    TLinhasFila();
    int size() const;
    bool isEmpty() const { return size() == 0; }
    // The row's texts.
    TLinhaFila at(int i) const;
    TLinhaFila operator[](int i) const { return at(i); }
    // Values read without making the row's texts: the key, the status picture and a sub-item as the
    // server sent it (the names with their outer blanks; a date as the server writes it). A view is valid
    // until another row of another block is read.
    int idSolicitacao(int i) const;
    int Status(int i) const;
    QByteArrayView Bruto(int i, int subItem) const;
    int Inteiro(int i, int subItem) const;
    // Every row's texts.
    operator QList<TLinhaFila>() const;

    class const_iterator {
    public:
        const_iterator(const TLinhasFila *l, int i) : m_l(l), m_i(i) {}
        TLinhaFila operator*() const { return m_l->at(m_i); }
        const_iterator &operator++() { ++m_i; return *this; }
        bool operator==(const const_iterator &o) const { return m_i == o.m_i; }
        bool operator!=(const const_iterator &o) const { return m_i != o.m_i; }
    private:
        const TLinhasFila *m_l;
        int m_i;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    struct Dados;
    explicit TLinhasFila(std::shared_ptr<Dados> d) : d(std::move(d)) {}

private:
    std::shared_ptr<Dados> d;
};


struct TFiltroFila {
    int idSolicitacao = 0;         // one request only (0: all that match)
    int idOperacao = 0;            // 0: every kind
    bool porContrato = false;      // "CONTRATO": the contract number only (plus the adhesion period)
    QString cdContrato;
    int idRegional = 0, idFilial = 0;
    int status = 0;                // item of "Filtrar por" (0 not attended / in review, 1 attended, 2 rejected, 3 all)
    QDate inicio, fim;             // request period (left out unless both are valid)
    bool porAdesao = false;
    QDate adesaoInicio, adesaoFim;
    // The list's order: the queue's own (-1), or by a list column (0 caption .. 13) as ComparaLinhas
    // compares them, ties in the queue's order.
    int colunaOrdem = -1;
    bool ordemDescendente = false;
};

// The rows of the queue for a filter, in the filter's order; the queue's own: returned first, the latest
// return first, then the oldest request first. Their texts are made as they are read. antesDeAbrir sees the query before it runs (the diagnostic copy).
TLinhasFila LeFila(db::Connection *conn, const TFiltroFila &f, const std::function<void(db::Query &)> &antesDeAbrir = {});

// Catch-up payment state of a sale row.
QString EstadoAtualizacao(bool flAtualizaFaturaVencidas, bool temFlag, int PEAPaga, int qtdFaturaAtualizar);

// Compares two rows by a list column (0 caption .. 13): negative, zero or positive. Dates as dates, an
// unattended row's attendance date as 01/01/1900 08:00, contract codes as numbers with blanks last,
// the other columns as texts without regard to case.
int ComparaLinhas(const TLinhaFila &a, const TLinhaFila &b, int coluna);

} // namespace cpd
