/*
 * Exercises ui::TCamposLigados, a table that ties each screen field to a column, a record member,
 * a caption and operation codes, and the contract's change text built from it. Tela declares the
 * bindings; the tests load a map of columns into the widgets, copy them into a Registro, clear
 * them or open them by code. To describe changes, a Fotografia is taken after loading and before
 * editing, and Alterados compares it with the present values and returns captions. The last tests
 * turn such captions into a sentence with TextoDasAlteracoes, first from plain lists and then from
 * the contract's own table.
 */
#include "contracts/form/CamposContrato.h"
#include "contracts/form/PaginaTitularContrato.h"
#include "core/ui/RadioGrupo.h"
#include "core/ui/CamposLigados.h"
#include "core/ui/Listas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVariantMap>
#include <QWidget>

#include <functional>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// Receives what Preenche copies from the screen. Date and time stay as the text shown, while
// money, flags, numbers and keys arrive converted.
struct Registro {
    QString nome, cpf, data, hora;
    double valor = 0;
    bool ativo = false;
    int dias = 0, forma = 0, idTipo = 0, idVendedor = 0;
};

// One field of each kind on a small screen, two of them opened by operation codes.
struct Tela {
    // Parent of all the widgets below, so it must be declared before them; it also deletes them
    // when the screen goes away.
    QWidget janela;
    QLineEdit *nome = new QLineEdit(&janela), *cpf = new QLineEdit(&janela), *data = new QLineEdit(&janela),
              *hora = new QLineEdit(&janela), *valor = new QLineEdit(&janela), *vendedor = new QLineEdit(&janela);
    QCheckBox *ativo = new QCheckBox(&janela);
    QSpinBox *dias = new QSpinBox(&janela);
    TRadioGrupo *forma = new TRadioGrupo(QStringLiteral("Forma"), {QStringLiteral("A"), QStringLiteral("B")}, &janela);
    QComboBox *tipo = new QComboBox(&janela);
    QPushButton *escolheVendedor = new QPushButton(&janela), *auxiliar = new QPushButton(&janela);
    // The table keeps the address of this variable, so the key must live as long as the table
    // does.
    int idVendedor = 0;
    ui::TCamposLigados<Registro> t;

    Tela()
    {
        using T = ui::TipoCampo;
        using R = Registro;
        // The item data is the key. Keys 0, 1 and 4 sit at positions 0, 1 and 2, so mistaking a
        // position for a key shows up with EMPRESA.
        tipo->addItem(QStringLiteral("-- NENHUM --"), 0);
        tipo->addItem(QStringLiteral("FAMILIAR"), 1);
        tipo->addItem(QStringLiteral("EMPRESA"), 4);
        dias->setRange(0, 999);
        // The order of these declarations is also the order in which changed captions are
        // reported.
        t.campo(T::Texto, nome).de("nmPessoa").em(&R::nome).legenda("Nome").codigos({10});
        t.campo(T::Documento, cpf).de("cdCPF").em(&R::cpf).legenda("CPF").fixo();
        t.campo(T::Data, data).de("dtAdesao").em(&R::data).legenda("Adesão");
        // Date and time read the same column, each showing its part of it. The time has no
        // caption, so a change to it is never reported.
        t.campo(T::Hora, hora).de("dtAdesao").em(&R::hora);
        t.campo(T::Dinheiro, valor).de("vlMensal").em(&R::valor);
        t.campo(T::Marca, ativo).de("flAtivo").em(&R::ativo).legenda("Ativo");
        t.campo(T::Numero, dias).de("nnDias").em(&R::dias);
        // The radio group is one value with two captions. This entry binds the column, the member
        // and the caption of position 0; the next adds only the caption of position 1.
        t.campo(T::Numero, forma).de("nnForma").em(&R::forma).opcao(0).legenda("Forma A");
        t.campo(T::Numero, forma).opcao(1).legenda("Forma B");
        // Either code opens the list, and the button given to junto is opened and closed along
        // with it.
        t.campo(T::Lista, tipo).de("idTipo").em(&R::idTipo).legenda("Tipo").porTexto().codigos({20, 21}).junto({auxiliar});
        // The field shows the name, but the value that counts is the key in idVendedor: it is
        // loaded from its own column, copied to the record and compared for changes. The text
        // itself is read-only, as the seller is picked with the button.
        t.campo(T::Escolhido, vendedor).de("nmVendedor").chave(&idVendedor, "idVendedor").em(&R::idVendedor)
            .legenda("Vendedor").codigos({30}).junto({escolheVendedor}).fixo();
    }
    void carrega(const QVariantMap &r) const
    {
        // QVariantMap::value gives an invalid QVariant for an absent name, which is how the tests
        // present a missing column.
        t.Carrega([&r](const QString &c) { return r.value(c); });
    }
};

// The blanks around the names, the bare digits of the CPF and the plain number for money are
// deliberate input: each must come out trimmed or formatted on the screen.
const QVariantMap kRegistro = {{"nmPessoa", "  MARIA DA SILVA "},
                               {"cdCPF", "52998224725"},
                               {"dtAdesao", QDateTime(QDate(2024, 3, 5), QTime(8, 30))},
                               {"vlMensal", 1234.5},
                               {"flAtivo", true},
                               {"nnDias", 45},
                               {"nnForma", 1},
                               {"idTipo", 4},
                               {"idVendedor", 77},
                               {"nmVendedor", "JOAO "}};

// The copied record, member by member.
QVariantList valores(const Registro &r)
{
    // The expected lists in the tests follow this order, so a member added here must be added to
    // them at the same position.
    return {r.nome, r.data, r.hora, r.valor, r.ativo, r.dias, r.forma, r.idTipo, r.idVendedor};
}

} // namespace

// Every kind shows its column; the record copied back gives the shown values; a missing column shows
// nothing, a key no longer listed the first entry.
TEST(CamposLigados, LoadsShowsAndCopiesEveryKind)
{
    Tela tela;
    tela.carrega(kRegistro);
    EXPECT_EQ(tela.nome->text(), "MARIA DA SILVA");
    EXPECT_EQ(tela.cpf->text(), "529.982.247-25");
    EXPECT_EQ(tela.data->text(), "05/03/2024");
    EXPECT_EQ(tela.hora->text(), "08:30");
    EXPECT_EQ(tela.valor->text(), "1.234,50");
    EXPECT_TRUE(tela.ativo->isChecked());
    EXPECT_EQ(tela.dias->value(), 45);
    EXPECT_EQ(tela.forma->itemIndex(), 1);
    EXPECT_EQ(ui::CbbChave(tela.tipo), 4);
    EXPECT_EQ(tela.idVendedor, 77);
    EXPECT_EQ(tela.vendedor->text(), "JOAO");

    // Copying reads the widgets back: "1.234,50" becomes 1234.5 again, and the list yields its key
    // 4, not its position 2.
    Registro r;
    tela.t.Preenche(r);
    EXPECT_EQ(valores(r), (QVariantList{"MARIA DA SILVA", "05/03/2024", "08:30", 1234.5, true, 45, 1, 4, 77}));

    // Loads over the previous record on purpose. Only idTipo is given, and 99 is not in the list,
    // so the other fields must empty themselves and the list must fall back to key 0.
    tela.carrega({{"idTipo", 99}});
    EXPECT_EQ(tela.nome->text(), "");
    EXPECT_EQ(tela.data->text(), "");
    EXPECT_EQ(tela.valor->text(), "");
    EXPECT_FALSE(tela.ativo->isChecked());
    EXPECT_EQ(ui::CbbChave(tela.tipo), 0);
    EXPECT_EQ(tela.idVendedor, 0);
    EXPECT_TRUE(tela.cpf->isReadOnly());
    EXPECT_TRUE(tela.vendedor->isReadOnly());
    EXPECT_FALSE(tela.nome->isReadOnly());
}

// Clearing leaves no value of the last record behind, the picked key included.
TEST(CamposLigados, ClearingForgetsTheLastRecord)
{
    Tela tela;
    tela.carrega(kRegistro);
    tela.t.Limpa();
    Registro r;
    // Starts from values that differ from the defaults, so the zeros and blanks expected below can
    // come only from Preenche overwriting them.
    r.nome = "x", r.ativo = true, r.dias = 3, r.idTipo = 9, r.idVendedor = 9;
    tela.t.Preenche(r);
    // An empty money text is copied as 0.0, unlike a text that is not a number, which is refused
    // further down.
    EXPECT_EQ(valores(r), (QVariantList{"", "", "", 0.0, false, 0, 0, 0, 0}));
    EXPECT_EQ(tela.vendedor->text(), "");
    EXPECT_EQ(tela.tipo->currentIndex(), 0);
    // A money text that is no number is refused with its message, never read as zero.
    tela.valor->setText("12,3x");
    // A try block instead of EXPECT_THROW, because the wording has to be compared as well.
    // ADD_FAILURE reports the case where nothing was thrown.
    try {
        tela.t.Preenche(r);
        ADD_FAILURE() << "no refusal";
    } catch (const std::exception &e) {
        EXPECT_STREQ(e.what(), "'12,3x' não é um valor numérico válido");
    }
}

// Opening by codes: everything on an inclusion; otherwise a field opens with any of its codes, a picked
// field shows its button instead of enabling it; a field without codes is left alone.
TEST(CamposLigados, OpensFieldsByOperationCode)
{
    // Code 21 is the second of the list's two codes, so one match is enough. With 10 and 30 the
    // name and the seller open while the list stays closed.
    struct Caso {
        bool todos;
        QList<int> codigos;
        bool nome, tipo, vendedor;
    } casos[] = {
        {true, {}, true, true, true},
        {false, {}, false, false, false},
        {false, {21}, false, true, false},
        {false, {10, 30}, true, false, true},
    };
    for (const Caso &c : casos) {
        Tela tela;
        // isVisible is true only when the parent window is shown too, so without this the seller's
        // button would count as hidden in each case.
        tela.janela.show();
        // This field has no codes. Disabling it first shows that Habilita leaves it as it is, even
        // when everything is to be opened.
        tela.data->setEnabled(false);
        tela.t.Habilita(c.todos, [&c](int k) { return c.codigos.contains(k); });
        EXPECT_EQ(tela.nome->isEnabled(), c.nome);
        EXPECT_EQ(tela.tipo->isEnabled(), c.tipo);
        EXPECT_EQ(tela.auxiliar->isEnabled(), c.tipo);
        EXPECT_EQ(tela.vendedor->isEnabled(), c.vendedor);
        EXPECT_EQ(tela.escolheVendedor->isVisible(), c.vendedor);
        EXPECT_TRUE(tela.escolheVendedor->isEnabled());
        EXPECT_FALSE(tela.data->isEnabled());
    }
}

// The change description names the changed captions in declaration order: a list by its text, each
// position of a radio group by its own caption, a field without caption never.
TEST(CamposLigados, NamesTheChangedFieldsInOrder)
{
    // Each case edits a freshly loaded screen. The list is changed before the name, yet "Nome"
    // comes first, as declared. Moving the radio group from position 1 to 0 names both captions,
    // since one was left and the other chosen. Setting idVendedor alone reports "Vendedor"
    // although the shown name stays the same.
    struct Caso {
        std::function<void(Tela &)> muda;
        QStringList alterados;
    } casos[] = {
        {[](Tela &) {}, {}},
        {[](Tela &t) { t.hora->setText("09:00"), t.dias->setValue(1); }, {}},
        {[](Tela &t) { t.tipo->setCurrentIndex(1), t.nome->setText("ANA"); }, {"Nome", "Tipo"}},
        {[](Tela &t) { t.forma->setItemIndex(0); }, {"Forma A", "Forma B"}},
        {[](Tela &t) { t.idVendedor = 5, t.ativo->setChecked(false), t.data->setText("06/03/2024"); },
         {"Adesão", "Ativo", "Vendedor"}},
    };
    for (const Caso &c : casos) {
        Tela tela;
        tela.carrega(kRegistro);
        // Taken after loading, so the loaded values are the baseline and only the edit that
        // follows counts as a change.
        const auto antes = tela.t.Fotografia();
        c.muda(tela);
        EXPECT_EQ(tela.t.Alterados(antes), c.alterados);
    }
}

// The captions are joined with commas, and the justification goes right behind "Adesão", before
// the next comma. With no changes the justification is dropped, and with an empty one nothing is
// added.
TEST(CamposLigados, ChangeTextOfTheContract)
{
    EXPECT_EQ(TextoDasAlteracoes({}, "Motivo : x"), "Não foram detectadas informações alteradas.");
    EXPECT_EQ(TextoDasAlteracoes({"Vencimento"}, ""), "Alterações: Vencimento");
    EXPECT_EQ(TextoDasAlteracoes({"Status", "Adesão", "CEP Cob."}, "Motivo : digitação errada"),
              "Alterações: Status, Adesão Motivo : digitação errada, CEP Cob.");
}

// The contract's change description from its field table: labels in their order, the adhesion's
// justification, both payment labels, lists by key, a collector below zero as none.
TEST(CamposContrato, DescribesTheChangesOfAnAlteration)
{
    // Declared before the table, which receives their addresses and reads the current keys through
    // them.
    int idFuncionario = 0, idCobrador = 0, idReside = 0, idCobra = 0;
    TCamposContrato campos(nullptr, {&idFuncionario, &idCobrador, &idReside, &idCobra});
    // The pages were built without a parent, so no other widget deletes them; these pointers take
    // ownership and release them when the test ends.
    const std::unique_ptr<QWidget> paginas[] = {std::unique_ptr<QWidget>(campos.TbsDadosDoContrato),
                                                std::unique_ptr<QWidget>(campos.Titular),
                                                std::unique_ptr<QWidget>(campos.TbsEnderecos)};
    // A list can be positioned only on a key it holds, so these three get the keys 0 to 3, with 0
    // as the empty choice. CmbDdVencimento is not filled here and still takes 15 below.
    for (QComboBox *c : {campos.CmbUltimaPublicidade, campos.CmbConvenio, campos.cmbBancoBoleto}) {
        c->addItem(QStringLiteral("--"), 0);
        for (int k = 1; k <= 3; ++k)
            c->addItem(QString::number(k), k);
    }
    struct Caso { std::function<void()> muda; QString justificativa; QString texto; };
    const QList<Caso> casos = {
        {[] {}, "", "Não foram detectadas informações alteradas."},
        {[&] { campos.EdtDtAdesao->setText("01/02/2024"); }, "Motivo : digitação errada na ficha",
         "Alterações: Adesão Motivo : digitação errada na ficha"},
        {[&] {
             // Set in another order than the expected text, which must follow the table and not
             // the sequence of edits.
             ui::PosicionaCbb(campos.CmbConvenio, 3), ui::PosicionaCbb(campos.cmbBancoBoleto, 1);
             ui::PosicionaCbb(campos.CmbUltimaPublicidade, 2);
         },
         "", "Alterações: Última Publicidade, Convênio, Banco do Boleto"},
        {[&] { ui::PosicionaCbb(campos.CmbDdVencimento, 15); }, "", "Alterações: Vencimento"},
        {[&] { campos.rgTipoPagamento->setItemIndex(1); }, "", "Alterações: Pagamento via boleto, Pagamento via débito"},
        {[&] { campos.chkCoberturaImediata->setChecked(true), campos.EdtCepCobra->setText("1"); }, "",
         "Alterações: Cobertura Imediata pro Dependente, CEP Cob."},
        {[&] { idCobrador = -1; }, "", "Não foram detectadas informações alteradas."},
    };
    for (const Caso &c : casos) {
        // All cases share one set of widgets, so each starts by clearing what the last one
        // changed, and only then takes its snapshot. Resetting idCobrador to 0 makes the -1 case a
        // step from 0 to -1: both count as no collector, so no change is reported.
        campos.tabela.Limpa();
        idCobrador = 0;
        const auto antes = campos.tabela.Fotografia();
        c.muda();
        EXPECT_EQ(TextoDasAlteracoes(campos.tabela.Alterados(antes), c.justificativa), c.texto);
    }
}
