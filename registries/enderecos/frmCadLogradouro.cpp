/*
 * Runs the street screen, building its own form, query and procedure parameters. The neighbourhood
 * and the optional district are held as the keys idBairro and idDistrito; each change goes through
 * MostraPai, which refreshes the texts on screen. Those texts matter beyond display: an empty one
 * makes valores() send a null key, and the duplicate and contract checks read them. MontaQry
 * prepares the query for the current operation, SetFields loads its row, and the Set methods fill
 * the procedures before they run. SetKey picks up the new key after an insert.
 */
#include "registries/enderecos/frmCadLogradouro.h"
#include "registries/enderecos/Enderecos.h"
#include "registries/enderecos/frmCadBairro.h"
#include "registries/enderecos/frmCadDistrito.h"
#include "core/MetadadosTelas.h"
#include "core/ui/DataGrid.h"
#include "core/Local.h"
#include "core/ui/Listas.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QV_REGISTRA_TELA(TfrmCadLogradouro);

TfrmCadLogradouro::TfrmCadLogradouro(QWidget *parent) : TfrmCadLugarPai(parent)
{
    AplicaMetadados(this);
    AdicionaColunaGrade(QStringLiteral("sgEstado"), QStringLiteral("UF"), 20);
    AdicionaColunaGrade(QStringLiteral("nmCidade"), QStringLiteral("Cidade"), 150);
    AdicionaColunaGrade(QStringLiteral("nmBairro"), QStringLiteral("Bairro"), 170);
    AdicionaColunaGrade(QStringLiteral("nmLogradouro"), QStringLiteral("Logradouro"), 170);
    AdicionaColunaGrade(QStringLiteral("cdCEP"), QStringLiteral("CEP"), 80);
    AdicionaColunaGrade(QStringLiteral("flHomologado"), QStringLiteral("Homologado"), 80, TBooleanColumn);
    DefineTabela(QStringLiteral("tbgLogradouro"), QStringLiteral("idLogradouro"));
    UsaSemelhantes = true;
    GravaSeSemelhanteFechado = true;
    TipoSemelhante = TNomesSemelhantes::Tipo::Logradouro;
    // The order fixes the indexes tested in MontaQry and in the mask handler below: 0 name, 1
    // neighbourhood, 2 city, 3 CEP.
    cmbLocalizaPor->addItems({QStringLiteral("Nome"), QStringLiteral("Bairro"), QStringLiteral("Cidade"), QStringLiteral("CEP")});
    EdtNome->setObjectName(QStringLiteral("edtNmLogradouro"));
    EdtNome->setMaxLength(150);
    edtNmBairro = CampoSomenteLeitura("edtNmBairro");
    btnPai = new QPushButton(QStringLiteral("..."), tbsDados);
    btnPai->setObjectName(QStringLiteral("btnBairro"));
    edtCdCEP = new QLineEdit(tbsDados);
    edtCdCEP->setObjectName(QStringLiteral("edtCdCEP"));
    // Each 9 demands a digit and "_" is shown for a missing one, which is what TextoCEP has to
    // clean up.
    edtCdCEP->setInputMask(QStringLiteral("99999-999;_"));
    edtCidade = CampoSomenteLeitura("edtCidade");
    edtEstado = CampoSomenteLeitura("edtEstado");
    edtUF = CampoSomenteLeitura("edtUF");
    edtDistrito = CampoSomenteLeitura("edtDistrito");
    btnDistrito = new QPushButton(QStringLiteral("..."), tbsDados);
    btnDistrito->setObjectName(QStringLiteral("btnDistrito"));
    auto *linhaBairro = new QHBoxLayout;
    linhaBairro->addWidget(edtNmBairro, 1);
    linhaBairro->addWidget(btnPai);
    auto *linhaDistrito = new QHBoxLayout;
    linhaDistrito->addWidget(edtDistrito, 1);
    linhaDistrito->addWidget(btnDistrito);
    Formulario->addRow(QStringLiteral("Nome"), EdtNome);
    Formulario->addRow(QStringLiteral("Bairro"), linhaBairro);
    Formulario->addRow(QStringLiteral("CEP"), edtCdCEP);
    Formulario->addRow(QStringLiteral("Cidade"), edtCidade);
    Formulario->addRow(QStringLiteral("Estado"), edtEstado);
    Formulario->addRow(QStringLiteral("UF"), edtUF);
    Formulario->addRow(QStringLiteral("Distrito (Opcional)"), linhaDistrito);
    lblAviso->setText(QStringLiteral("(Ao alterar o logradouro não é permitido mudar de bairro)"));
    Formulario->addRow(lblAviso);

    connect(edtCdCEP, &QLineEdit::editingFinished, this, &TfrmCadLogradouro::edtCdCEPExit);
    // Cleared first, so text typed for one kind of search is not squeezed into the mask of
    // another. Index 3 gets the CEP mask; an empty mask lifts it again for the others.
    connect(cmbLocalizaPor, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int i) {
        EdtTextoLocaliza->clear();
        EdtTextoLocaliza->setInputMask(i == 3 ? QStringLiteral("99999-999;_") : QString());
    });
    // Only a result of 1 means a neighbourhood was chosen; DefineBairro then updates the city and
    // state fields as well.
    connect(btnPai, &QPushButton::clicked, this, [this] {
        TfrmCadBairro *frm = nullptr;
        if (Local->CriaFormSP(frm, true, false, x() + 25, y() + 25) == 1)
            DefineBairro(Local->Coringa.toInt());
    });
    connect(btnDistrito, &QPushButton::clicked, this, [this] {
        TfrmCadDistrito *frm = nullptr;
        if (Local->CriaFormSP(frm, true, false, x() + 25, y() + 25) == 1)
            DefineDistrito(Local->Coringa.toInt());
    });

    SPI.setProcName(QStringLiteral("dbo.SPItbgLogradouro3"));
    // Output only on insert, where the database gives the key that SetKey reads; the update
    // receives it as a value from SetUpdate.
    SPI.addParam(QStringLiteral("idLogradouro"), db::ParamDir::Out);
    SPU.setProcName(QStringLiteral("dbo.SPUtbgLogradouro3"));
    SPU.addParam(QStringLiteral("idLogradouro"));
    // Insert and update share these names, so valores() can fill either one. A column added here
    // also needs its value set there or in both SetInsert and SetUpdate.
    for (db::StoredProc *sp : {&SPI, &SPU}) {
        for (const char *c : {"nmLogradouro", "cdCEP", "idBairro", "flHomologado", "nmLoginConectado", "idDistrito"})
            sp->addParam(QString::fromLatin1(c));
        sp->addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    }
    SPD.setProcName(QStringLiteral("dbo.SPDtbgLogradouro2"));
    SPD.addParam(QStringLiteral("idLogradouro")).addParam(QStringLiteral("nmLoginConectado"))
        .addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
}

// Uses displayText() because text() would drop the blanks of the mask. An untouched field gives
// "_____-___", which trims to "-" and becomes the empty-mask constant. A partial "635__-___"
// becomes "635  -   ", keeping its nine positions for CEPValido to judge.
QString TfrmCadLogradouro::TextoCEP() const
{
    const QString t = edtCdCEP->displayText().replace(QLatin1Char('_'), QLatin1Char(' '));
    return t.trimmed() == QLatin1String("-") ? TEnderecos::MascaraCEPVazia : t;
}

// Builds the query in one of two ways: by key for insert, update or filling the fields, or by the
// search text for a listing. Left joins keep a street in the result even when its district or a
// parent is missing.
void TfrmCadLogradouro::MontaQry(bool PreencherCampos)
{
    const TOperacao op = GetOp();
    QRY.clearParams();
    QRY.setSQL(QStringLiteral(
        "select L.idLogradouro, L.nmLogradouro, L.cdCEP, L.idBairro, B.nmBairro, C.nmCidade, L.idDistrito, L.flHomologado,"
        " E.sgEstado from tbgLogradouro L"
        " left join tbgDistrito D on D.idDistrito = L.idDistrito"
        " left join tbgBairro B on B.idBairro = L.idBairro"
        " left join tbgCidade C on C.idCidade = B.idCidade"
        " left join tbgEstado E on E.idEstado = C.idEstado where 1 = 1"));
    if (op == TOperacao::i || op == TOperacao::u || PreencherCampos) {
        QRY.addSQL(QStringLiteral(" and L.idLogradouro = :id"));
        QRY.bind(QStringLiteral("id"), ChaveID);
    }
    if (op == TOperacao::l) {
        // Neighbourhood and city match from the start of the name, while the street name matches
        // anywhere: "sao" finds "Rua São José". fnSemAcento on both sides makes accents
        // irrelevant. The CEP must be equal as a whole.
        switch (cmbLocalizaPor->currentIndex()) {
        case 1: QRY.addSQL(QStringLiteral(" and fnSemAcento(B.nmBairro) like fnSemAcento(:texto) || '%'")); break;
        case 2: QRY.addSQL(QStringLiteral(" and fnSemAcento(C.nmCidade) like fnSemAcento(:texto) || '%'")); break;
        case 3: QRY.addSQL(QStringLiteral(" and L.cdCEP = :texto")); break;
        default: QRY.addSQL(QStringLiteral(" and fnSemAcento(L.nmLogradouro) like '%' || fnSemAcento(:texto) || '%'")); break;
        }
        // Escaped for the LIKE searches, so a typed % or _ counts as an ordinary character; the
        // CEP is compared with = and must go in unescaped.
        QRY.bind(QStringLiteral("texto"), cmbLocalizaPor->currentIndex() == 3 ? EdtTextoLocaliza->text()
                                                                    : db::EscapaLike(EdtTextoLocaliza->text()));
    }
    QRY.addSQL(QStringLiteral(" order by C.nmCidade, B.nmBairro, L.nmLogradouro"));
    // Only a search returns every match; other operations get at most 25 rows.
    if (op != TOperacao::l)
        QRY.addSQL(QStringLiteral(" limit 25"));
}

// Fills what insert and update have in common. The key and the homologated flag are left to the
// callers, because their source differs.
static void valores(db::StoredProc &sp, const TfrmCadLogradouro *f)
{
    sp.setParam(QStringLiteral("nmLogradouro"), f->EdtNome->text());
    sp.setParam(QStringLiteral("cdCEP"), f->TextoCEP());
    // The shown text decides, not the key: MostraPai leaves it empty when the key finds no row,
    // and a null is then sent instead of a useless 0. The optional district below follows the same
    // rule.
    sp.setParam(QStringLiteral("idBairro"), f->edtNmBairro->text().isEmpty() ? QVariant() : QVariant(f->idBairro));
    sp.setParam(QStringLiteral("idDistrito"), f->edtDistrito->text().isEmpty() ? QVariant() : QVariant(f->idDistrito));
    sp.setParam(QStringLiteral("nmLoginConectado"), Local->nmLogin);
}

void TfrmCadLogradouro::SetInsert()
{
    valores(SPI, this);
    SPI.setParam(QStringLiteral("flHomologado"), Homologa);
}

void TfrmCadLogradouro::SetUpdate()
{
    valores(SPU, this);
    SPU.setParam(QStringLiteral("idLogradouro"), ChaveID);
    // Writes back the flag read by SetFields, so altering a street does not change whether it is
    // homologated. An insert uses Homologa instead.
    SPU.setParam(QStringLiteral("flHomologado"), flHomologadoCarregado);
}

void TfrmCadLogradouro::SetDelete()
{
    SPD.setParam(QStringLiteral("idLogradouro"), ChaveID);
    SPD.setParam(QStringLiteral("nmLoginConectado"), Local->nmLogin);
}

// Valid only after the insert procedure has run, since the value is its output parameter.
void TfrmCadLogradouro::SetKey() { ChaveID = SPI.param(QStringLiteral("idLogradouro")).toInt(); }

// Copies the current row into the form. With no row it returns early and leaves fields and keys as
// they were.
void TfrmCadLogradouro::SetFields()
{
    if (QRY.isEmpty() || QRY.eof())
        return;
    ChaveID = QRY.fieldByName(QStringLiteral("idLogradouro")).asInteger();
    nmCarregado = QRY.fieldByName(QStringLiteral("nmLogradouro")).asString().trimmed();
    EdtNome->setText(nmCarregado);
    const QString cep = QRY.fieldByName(QStringLiteral("cdCEP")).asString().trimmed();
    edtCdCEP->setText(cep);
    idBairro = QRY.fieldByName(QStringLiteral("idBairro")).asInteger();
    idDistrito = QRY.fieldByName(QStringLiteral("idDistrito")).asInteger();
    flHomologadoCarregado = QRY.fieldByName(QStringLiteral("flHomologado")).asBoolean();
    // Comes last because it looks up the names by the two keys set just above.
    MostraPai();
}

void TfrmCadLogradouro::DefineBairro(int id)
{
    idBairro = id;
    MostraPai();
}

void TfrmCadLogradouro::DefineDistrito(int id)
{
    idDistrito = id;
    MostraPai();
}

// Clears both keys and lets the lookup find nothing for 0, which empties the texts; valores()
// would then send nulls for both.
void TfrmCadLogradouro::LimpaPai()
{
    idBairro = 0;
    idDistrito = 0;
    MostraPai();
}

// Single place where the two keys become text. The inner joins make the four address fields all or
// nothing: if the neighbourhood, its city or its state is missing, all four are blanked.
void TfrmCadLogradouro::MostraPai()
{
    db::Query q;
    q.setSQL(QStringLiteral("select rtrim(B.nmBairro) as nmBairro, rtrim(C.nmCidade) as nmCidade, rtrim(E.nmEstado) as nmEstado,"
                            " rtrim(E.sgEstado) as sgEstado from tbgBairro B join tbgCidade C on C.idCidade = B.idCidade"
                            " join tbgEstado E on E.idEstado = C.idEstado where B.idBairro = :id"));
    q.bind(QStringLiteral("id"), idBairro);
    q.open();
    const bool achou = !q.isEmpty();
    edtNmBairro->setText(achou ? q.fieldByName(QStringLiteral("nmBairro")).asString() : QString());
    edtCidade->setText(achou ? q.fieldByName(QStringLiteral("nmCidade")).asString() : QString());
    edtEstado->setText(achou ? q.fieldByName(QStringLiteral("nmEstado")).asString() : QString());
    edtUF->setText(achou ? q.fieldByName(QStringLiteral("sgEstado")).asString() : QString());
    // Read on its own because the district is optional and is not part of the neighbourhood's
    // chain of parents.
    edtDistrito->setText(Local->Volte(QStringLiteral("select rtrim(nmDistrito) as nm from tbgDistrito where idDistrito = :id"),
                                      QStringLiteral("nm"), QVariantMap{{QStringLiteral("id"), idDistrito}}, QString())
                             .toString());
}

// Puts the permission test ahead of the base's handling, which is not reached when Altera is
// false.
void TfrmCadLogradouro::tbtAlteraClick()
{
    if (!Altera) {
        Local->MSG_OK(QStringLiteral("Não é permitido alterar!"));
        return;
    }
    TfrmCadLugarPai::tbtAlteraClick();
}

// Checks on leaving the field. Qt does not emit editingFinished while a masked field is
// incomplete, so a half-typed CEP does not get here and is caught by ValidaAntes.
void TfrmCadLogradouro::edtCdCEPExit()
{
    if (!TEnderecos::CEPValido(TextoCEP())) {
        Local->MSG_OK(TEnderecos::MsgCEPIncorreto, true);
        edtCdCEP->clear();
    }
}

// Repeats the CEP check and can answer false. An invalid code is cleared, so the user has to type
// it again or leave it empty.
bool TfrmCadLogradouro::ValidaAntes()
{
    if (TEnderecos::CEPValido(TextoCEP()))
        return true;
    Local->MSG_OK(TEnderecos::MsgCEPIncorreto, true);
    edtCdCEP->clear();
    return false;
}

// Applies the contract rules only when isCadastroContrato is set. An empty message means they are
// met; otherwise it is shown and the focus returns to the name.
bool TfrmCadLogradouro::ValidaDepois()
{
    if (!isCadastroContrato)
        return true;
    const QString msg = TEnderecos::ValidaCadastroContrato(EdtNome->text(), edtNmBairro->text(), edtDistrito->text(),
                                                           edtCidade->text());
    if (msg.isEmpty())
        return true;
    Local->MSG_OK(msg, true);
    EdtNome->setFocus();
    return false;
}

// Compares by the name and the whole chain of parents shown; the CEP and the district take no
// part, so a different CEP does not make a street distinct.
QString TfrmCadLogradouro::Duplicado(bool incluindo)
{
    return TEnderecos::LogradouroDuplicado(incluindo, EdtNome->text(), edtNmBairro->text(), edtCidade->text(),
                                           edtEstado->text(), edtUF->text());
}

// From the nearest parent outwards, in the same order as the last four arguments in Duplicado.
QStringList TfrmCadLogradouro::PaisMostrados() const
{
    return {edtNmBairro->text(), edtCidade->text(), edtEstado->text(), edtUF->text()};
}
