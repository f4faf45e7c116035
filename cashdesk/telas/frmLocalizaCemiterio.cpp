/*
 * Two search dialogs for cemetery records, one for sales and one for contracts, both built on
 * TfrmLocalizaExterno. The base owns the widgets and calls Localiza on Enter or on the search
 * button; each override turns the position chosen in cmbLocalizaPor into a query, binds the typed
 * text and hands the rows to MostraResultado. The order of the options given to the constructor
 * therefore matters to the SQL functions, which take the same index. The column names appear
 * twice, as headers and as fields to read, and must stay in step.
 */
#include "cashdesk/telas/frmLocalizaCemiterio.h"

#include "cashdesk/baixa/BaixaCemiterio.h"
#include "core/Local.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace cashdesk {

namespace localizaCemiterio {

// The rows of the search: the key, then the columns shown.
QList<QVariantList> Linhas(db::Query &q, const QString &chave, const QStringList &colunas)
{
    QList<QVariantList> r;
    for (q.first(); !q.eof(); q.next()) {
        // The key goes in front because MostraResultado keeps item 0 as the row's hidden key and
        // shows item 1 in the first column. Fields are read by name, so their order in the SQL is
        // free, but colunas must follow the headers.
        QVariantList l{q.value(chave)};
        for (const QString &c : colunas)
            l << q.value(c);
        r << l;
    }
    return r;
}

// A typed text compared as a whole number: -1, which no code has, when it is none.
int ComoNumero(const QString &texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    // toInt returns 0 on failure, so without ok a text like "abc" would search for code 0. Empty
    // text, "12a" and numbers beyond int also give -1.
    return ok ? n : -1;
}

} // namespace localizaCemiterio

TfrmLocalizaVendaJazigo::TfrmLocalizaVendaJazigo(QWidget *parent)
    : TfrmLocalizaExterno(QStringLiteral("frmLocalizaVendaJazigo"), QStringLiteral("Localizar Venda de Jazigo"),
                          {QStringLiteral("Venda"), QStringLiteral("Contrato"), QStringLiteral("Concessionário"),
                           QStringLiteral("Contrato Antigo")},
                          {QStringLiteral("Cd. Venda"), QStringLiteral("Cd. Contrato"), QStringLiteral("Dt. Aquisição"),
                           QStringLiteral("Concessionário")},
                          parent)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // Enter in the text field still searches, through the base's event filter.
    btnLocaliza->hide();
    lista->setColumnWidth(0, 60);
    lista->setColumnWidth(1, 70);
    lista->setColumnWidth(2, 80);
}

void TfrmLocalizaVendaJazigo::Localiza()
{
    const int opcao = cmbLocalizaPor->currentIndex();
    const QString texto = EdtTextoLocaliza->text().trimmed();
    db::Query q;
    q.setSQL(SqlLocalizaVendaJazigo(opcao));
    // Option 3, the old contract, is bound as typed; the other options go through EscapaLike
    // first. The choice has to agree with how SqlLocalizaVendaJazigo compares :texto for each
    // option.
    q.bind(QStringLiteral("texto"), opcao == 3 ? texto : db::EscapaLike(texto));
    q.open();
    MostraResultado(localizaCemiterio::Linhas(q, QStringLiteral("idVenda"),
                                              {QStringLiteral("Cd. Venda"), QStringLiteral("Cd. Contrato"),
                                               QStringLiteral("Dt. Aquisição"), QStringLiteral("Concessionário")}),
                    QStringLiteral("Nenhuma Venda foi localizada!"));
    if (lista->topLevelItemCount() == 0)
        EdtTextoLocaliza->clear();
}

TfrmLocalizaContratoCemiterio::TfrmLocalizaContratoCemiterio(QWidget *parent)
    : TfrmLocalizaExterno(QStringLiteral("frmLocalizaContratoCemiterio"), QStringLiteral("Localizar Contrato"),
                          {QStringLiteral("Contrato"), QStringLiteral("Contrato Antigo"), QStringLiteral("Contrato do Quorvane"),
                           QStringLiteral("Pessoa")},
                          {QStringLiteral("Contrato"), QStringLiteral("Nome"), QStringLiteral("Tipo"), QStringLiteral("Tipo de Pessoa"),
                           QStringLiteral("Endereço"), QStringLiteral("N°"), QStringLiteral("Complemento"), QStringLiteral("Bairro"),
                           QStringLiteral("Cidade"), QStringLiteral("Estado")},
                          parent)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto *v = static_cast<QVBoxLayout *>(layout());
    v->insertWidget(0, new QLabel(QStringLiteral("Localizar Contrato do Cemitério:"), this));
    // The base adds the search row, the list and the button row in that order. With the label
    // above at 0 they stand at 1, 2 and 3, so inserting at 3 lands between list and buttons.
    v->insertWidget(3, new QLabel(QStringLiteral("Selecione um contrato e pressione ENTER"), this));
    btnLocaliza->setText(QStringLiteral("Localizar"));
    btnLocaliza->setObjectName(QStringLiteral("btnLocalizar"));
    // One width for each of the ten headers; a new column needs a new entry here and a higher loop
    // bound.
    const int larguras[] = {50, 200, 80, 80, 180, 30, 200, 130, 130, 40};
    for (int i = 0; i < 10; ++i)
        lista->setColumnWidth(i, larguras[i]);
}

void TfrmLocalizaContratoCemiterio::Localiza()
{
    const int opcao = cmbLocalizaPor->currentIndex();
    const QString texto = EdtTextoLocaliza->text().trimmed();
    db::Query q;
    q.setSQL(SqlLocalizaContratoCemiterio(opcao));
    // Options 0 and 2 are numeric codes bound as :numero; 1 and 3 are texts bound as :texto, of
    // which only the holder's name passes through EscapaLike. Each option binds one parameter, the
    // one its SQL must name.
    if (opcao == 0 || opcao == 2)
        q.bind(QStringLiteral("numero"), localizaCemiterio::ComoNumero(texto));
    else
        q.bind(QStringLiteral("texto"), opcao == 3 ? db::EscapaLike(texto) : texto);
    q.open();
    MostraResultado(localizaCemiterio::Linhas(q, QStringLiteral("idContrato"),
                                              {QStringLiteral("Contrato"), QStringLiteral("Nome"), QStringLiteral("Tipo"),
                                               QStringLiteral("Tipo de Pessoa"), QStringLiteral("Endereço"), QStringLiteral("N°"),
                                               QStringLiteral("Complemento"), QStringLiteral("Bairro"), QStringLiteral("Cidade"),
                                               QStringLiteral("Estado")}),
                    QStringLiteral("Nenhum Contrato foi localizado!"));
    if (lista->topLevelItemCount() == 0)
        EdtTextoLocaliza->clear();
}

} // namespace cashdesk
