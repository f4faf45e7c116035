/*
 * Picks a street through four dependent lists, each filled from the choice in the one above. A
 * postal code, a street key set by the caller or a change by the user can start the filling; the
 * first two go through MontaCascata. idEstado, idCidade, idBairro and idLogradouro are only
 * pending selections: they are set before the lists are built and zeroed right after, so the final
 * choice is read from the combos. Montando silences the change handlers while lists are rebuilt in
 * code.
 */
#include "partners/telas/frmEditaEnderecoConveniado.h"

#include "registries/enderecos/frmLocalizaEnderecoCep.h"

#include "core/db/Query.h"
#include "core/ui/Avisos.h"
#include "core/ui/PecasDialogo.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Fills a list whose first entry carries the key 0, so a current key of 0 means nothing chosen.
// Column 0 of the query is the key and column 1 the caption. A null param marks a query without a
// parent.
void encheCombo(QComboBox *c, const QString &vazio, const QString &sql, const char *param, int valor, int escolhido)
{
    c->clear();
    c->addItem(vazio, 0);
    // Without a parent chosen there is nothing to ask the database; the list keeps just its
    // placeholder.
    if (param && valor <= 0) {
        c->setCurrentIndex(0);
        return;
    }
    db::Query q;
    q.setSQL(sql);
    if (param)
        q.bind(QString::fromLatin1(param), valor);
    q.open();
    for (q.first(); !q.eof(); q.next())
        c->addItem(q.field(1).asString().trimmed(), q.field(0).asInteger());
    // findData gives -1 for a key that is not in the list, and qMax turns that into 0, the
    // placeholder.
    c->setCurrentIndex(qMax(0, escolhido > 0 ? c->findData(escolhido) : 0));
}

} // namespace

TfrmEditaEnderecoConveniado::TfrmEditaEnderecoConveniado(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditaEnderecoConveniado"));
    setWindowTitle(QStringLiteral("Endereço do Conveniado"));
    auto *v = new QVBoxLayout(this);
    auto *f = new QFormLayout;
    edtCdCEP = Nomeado<QLineEdit>(this, "edtCdCEP");
    edtCdCEP->setInputMask(QStringLiteral("99999-999;_"));
    // FocusOut arrives even when the mask is only partly filled; edtCdCEPExit sorts out that case.
    edtCdCEP->installEventFilter(this);
    cmbEstado = Nomeado<QComboBox>(this, "cmbEstado");
    cmbCidade = Nomeado<QComboBox>(this, "cmbCidade");
    cmbBairro = Nomeado<QComboBox>(this, "cmbBairro");
    cmbLogradouro = Nomeado<QComboBox>(this, "cmbLogradouro");
    edtNnEndereco = Nomeado<QLineEdit>(this, "edtNnEndereco");
    edtDsComplemento = Nomeado<QLineEdit>(this, "edtDsComplemento");
    edtDsComplemento->setMaxLength(250);
    edtNmContato1 = Nomeado<QLineEdit>(this, "edtNmContato1");
    edtDsTelefone1 = Nomeado<QLineEdit>(this, "edtDsTelefone1");
    edtNmContato2 = Nomeado<QLineEdit>(this, "edtNmContato2");
    edtDsTelefone2 = Nomeado<QLineEdit>(this, "edtDsTelefone2");
    edtDsLatitude = Nomeado<QLineEdit>(this, "edtDsLatitude");
    edtDsLongitude = Nomeado<QLineEdit>(this, "edtDsLongitude");
    f->addRow(QStringLiteral("Localiza Por Cep:"), edtCdCEP);
    f->addRow(QStringLiteral("Estado"), cmbEstado);
    f->addRow(QStringLiteral("Cidade"), cmbCidade);
    f->addRow(QStringLiteral("Bairro"), cmbBairro);
    f->addRow(QStringLiteral("Logradouro"), cmbLogradouro);
    f->addRow(QStringLiteral("Número"), edtNnEndereco);
    f->addRow(QStringLiteral("Complemento"), edtDsComplemento);
    f->addRow(QStringLiteral("Contato 1"), edtNmContato1);
    f->addRow(QStringLiteral("Telefone 1"), edtDsTelefone1);
    f->addRow(QStringLiteral("Contato 2"), edtNmContato2);
    f->addRow(QStringLiteral("Telefone 2"), edtDsTelefone2);
    f->addRow(QStringLiteral("Latitude"), edtDsLatitude);
    f->addRow(QStringLiteral("Longitude"), edtDsLongitude);
    v->addLayout(f);
    // The lists show a whole city, district or street name; the dialog opens wide enough for them.
    for (QComboBox *c : {cmbEstado, cmbCidade, cmbBairro, cmbLogradouro}) {
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(40);
    }
    resize(560, sizeHint().height());
    auto *h = new QHBoxLayout;
    h->addStretch(1);
    btnOK = Nomeado<QPushButton>(this, "btnOK", QStringLiteral("OK"));
    h->addWidget(btnOK);
    v->addLayout(h);
    connect(btnOK, &QPushButton::clicked, this, &TfrmEditaEnderecoConveniado::btnOKClick);
    // A new state invalidates everything below it, so the lists are rebuilt from the top down,
    // each reading the one just filled.
    connect(cmbEstado, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        if (Montando)
            return;
        // Clearing and filling a combo also changes its index; without the flag, every fill would
        // run the handlers of the lower lists again.
        Montando = true;
        MontaComboCidades();
        MontaComboBairros();
        MontaComboLogradouros();
        Montando = false;
    });
    connect(cmbCidade, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        if (Montando)
            return;
        Montando = true;
        MontaComboBairros();
        MontaComboLogradouros();
        Montando = false;
    });
    connect(cmbBairro, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        if (Montando)
            return;
        Montando = true;
        MontaComboLogradouros();
        Montando = false;
    });
    // Choosing a street by hand brings its postal code into the field, and going back to the
    // placeholder empties it. During a rebuild the handler returns at once, so the code put there
    // by Escolhe or showEvent stays.
    connect(cmbLogradouro, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        if (Montando)
            return;
        const int l = cmbLogradouro->currentData().toInt();
        if (l <= 0) {
            edtCdCEP->clear();
            return;
        }
        db::Query q;
        q.setSQL(QStringLiteral("select cdCEP from tbgLogradouro where idLogradouro = :l"));
        q.bind(QStringLiteral("l"), l);
        q.open();
        edtCdCEP->setText(q.isEmpty() ? QString() : q.field(0).asString().trimmed());
    });
}

int TfrmEditaEnderecoConveniado::LogradouroEscolhido() const { return cmbLogradouro->currentData().toInt(); }

// The event is passed on to the base class after the search, so the edit still handles its own
// loss of focus.
bool TfrmEditaEnderecoConveniado::eventFilter(QObject *o, QEvent *e)
{
    if (o == edtCdCEP && e->type() == QEvent::FocusOut)
        edtCdCEPExit();
    return QDialog::eventFilter(o, e);
}

// The caller's idLogradouro must be set before the first show, which looks up the street's state,
// city, district and code to preselect the lists. Later shows skip this: the pending keys are zero
// by then, and a rebuild would wipe the user's choice.
void TfrmEditaEnderecoConveniado::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (Mostrado)
        return;
    Mostrado = true;
    if (idLogradouro > 0) {
        db::Query q;
        q.setSQL(QStringLiteral("select idEstado, idCidade, idBairro, cdCEP from vwEndereco where idLogradouro = :l"));
        q.bind(QStringLiteral("l"), idLogradouro);
        q.open();
        if (!q.isEmpty()) {
            idEstado = q.fieldByName(QStringLiteral("idEstado")).asInteger();
            idCidade = q.fieldByName(QStringLiteral("idCidade")).asInteger();
            idBairro = q.fieldByName(QStringLiteral("idBairro")).asInteger();
            edtCdCEP->setText(q.fieldByName(QStringLiteral("cdCEP")).asString().trimmed());
        }
        MontaCascata();
        cmbEstado->setFocus();
    } else {
        MontaCascata();
        edtCdCEP->setFocus();
    }
}

// Builds the lists in their order of dependence with the handlers silenced, each one taking its
// pending key as the selection.
void TfrmEditaEnderecoConveniado::MontaCascata()
{
    Montando = true;
    MontaComboEstados();
    MontaComboCidades();
    MontaComboBairros();
    MontaComboLogradouros();
    Montando = false;
    // Left in place, the keys would act on later changes: leaving a state and returning to it
    // would preselect the old city instead of the placeholder.
    idEstado = idCidade = idBairro = idLogradouro = 0;
}

void TfrmEditaEnderecoConveniado::MontaComboEstados()
{
    encheCombo(cmbEstado, QStringLiteral("---"), QStringLiteral("select idEstado, sgEstado from tbgEstado order by sgEstado"), nullptr, 0,
          idEstado);
}

// Filters by what the state combo shows now, not by idEstado, so the state must be settled first.
// The districts and streets depend in the same way on the combo above them.
void TfrmEditaEnderecoConveniado::MontaComboCidades()
{
    encheCombo(cmbCidade, QStringLiteral("-- SELECIONE UMA CIDADE --"),
          QStringLiteral("select idCidade, nmCidade from tbgCidade where idEstado = :p order by nmCidade"), "p",
          cmbEstado->currentData().toInt(), idCidade);
}

void TfrmEditaEnderecoConveniado::MontaComboBairros()
{
    encheCombo(cmbBairro, QStringLiteral("-- SELECIONE UM BAIRRO --"),
          QStringLiteral("select idBairro, nmBairro from tbgBairro where idCidade = :p order by nmBairro"), "p",
          cmbCidade->currentData().toInt(), idBairro);
}

void TfrmEditaEnderecoConveniado::MontaComboLogradouros()
{
    encheCombo(cmbLogradouro, QStringLiteral("-- SELECIONE UM LOGRADOURO --"),
          QStringLiteral("select idLogradouro, nmLogradouro from tbgLogradouro where idBairro = :p order by nmLogradouro"), "p",
          cmbBairro->currentData().toInt(), idLogradouro);
}

// Stores the found address as pending keys, lets MontaCascata select them, and moves on to the
// number, the next thing to type.
void TfrmEditaEnderecoConveniado::Escolhe(int estado, int cidade, int bairro, int logradouro, const QString &cep)
{
    idEstado = estado;
    idCidade = cidade;
    idBairro = bairro;
    idLogradouro = logradouro;
    edtCdCEP->setText(cep.trimmed());
    MontaCascata();
    edtNnEndereco->setFocus();
}

// Searches by postal code on each exit with a complete code, even an unchanged one. No match warns
// and keeps the lists as they are, a single match is taken directly, and several open the finder
// on the same query.
void TfrmEditaEnderecoConveniado::edtCdCEPExit()
{
    const QString cep = edtCdCEP->text().trimmed();
    // The mask's blanks are not part of text(), so only eight digits and the hyphen make 9
    // characters; an empty field gives just the hyphen.
    if (cep.size() != 9)
        return;
    TfrmLocalizaEnderecoCep achador(this);
    // The query belongs to the finder, so the finder must live until the fields below have been
    // read.
    db::Query &q = achador.qryEnderecos;
    q.setSQL(QStringLiteral("select idEstado, idCidade, idBairro, cdCEP, idLogradouro, nmLogradouro, nmBairro, nmCidade,"
                            "       rtrim(nmCidade) || ' - ' || rtrim(sgEstado) as Cidade"
                            "  from vwEndereco where cdCEP = :cep order by sgEstado, nmCidade, nmBairro, nmLogradouro"));
    q.bind(QStringLiteral("cep"), cep);
    q.open();
    if (q.isEmpty()) {
        TAvisos::Programa().Aviso(QStringLiteral("Não Foi Encontrado Endereço Pro CEP Informado!"));
        return;
    }
    if (q.recordCount() > 1 && achador.exec() != QDialog::Accepted)
        return;   // a cancelled finder keeps the choice
    // Only for a single match: after the finder, the query's current row is the one to take, and
    // first() would lose it.
    if (q.recordCount() == 1)
        q.first();
    Escolhe(q.fieldByName(QStringLiteral("idEstado")).asInteger(), q.fieldByName(QStringLiteral("idCidade")).asInteger(),
            q.fieldByName(QStringLiteral("idBairro")).asInteger(), q.fieldByName(QStringLiteral("idLogradouro")).asInteger(),
            q.fieldByName(QStringLiteral("cdCEP")).asString());
}

// Checks from state down to street and stops at the first list still on its placeholder, which
// gets the message and the focus. The dialog is accepted only when all four have a key.
void TfrmEditaEnderecoConveniado::btnOKClick()
{
    const struct {
        QComboBox *c;
        const char *msg;
    } checks[] = {{cmbEstado, "Selecione um Estado."}, {cmbCidade, "Selecione uma Cidade."},
                  {cmbBairro, "Selecione um Bairro."}, {cmbLogradouro, "Selecione um Logradouro."}};
    for (const auto &k : checks) {
        if (k.c->currentData().toInt() <= 0) {
            TAvisos::Programa().Erro(QString::fromUtf8(k.msg));
            k.c->setFocus();
            return;
        }
    }
    accept();
}
